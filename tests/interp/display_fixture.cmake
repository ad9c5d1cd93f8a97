# Run by CTest after the discovered tests of this directory are defined.
foreach(test IN LISTS interp_construction_TESTS interp_console_TESTS interp_stack_TESTS)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "pvm;x11")
endforeach()
