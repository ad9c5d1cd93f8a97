# A test suite whose tests end at once, four of them skipped: three by
# GoogleTest (tests/scripts/skipping.cpp), registered as
# gtest_discover_tests registers them, and one by its exit status. suite_test
# copies this file into a build folder of its own and
# runs scripts/suite.sh there, with SKIPPING naming the GoogleTest program.
foreach(case one_line two_lines none)
  set(name "skipping.Cases/Skipping.SaysWhy/${case}  # GetParam() = ${case}")
  add_test("${name}" "$ENV{SKIPPING}" "--gtest_filter=Cases/Skipping.SaysWhy/${case}")
  set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endforeach()
add_test(by_status "/bin/sh" "-c" "echo 'a line first'; echo 'no such device here'; exit 77")
set_tests_properties(by_status PROPERTIES SKIP_RETURN_CODE 77)
add_test(passes "/bin/sh" "-c" "echo 'the last line of a test that passed'")
