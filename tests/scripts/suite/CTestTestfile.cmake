# A test suite registered as tests/CMakeLists.txt registers the real one,
# reduced to its two fixtures and one test that runs until it is stopped.
# suite_test copies this file into a build folder of its own and runs CTest
# there, with TEST_SOURCE_DIR naming the tests folder and RUN_TEST the
# tests' wrapper; the fixtures' state is that build folder's "fixtures", as
# in a real build.
set(tests "$ENV{TEST_SOURCE_DIR}")
add_test(fixture.pvm.start "${tests}/fixtures/pvmd.sh" "start" "fixtures" "parent")
add_test(fixture.pvm.stop "${tests}/fixtures/pvmd.sh" "stop" "fixtures")
set_tests_properties(fixture.pvm.start PROPERTIES FIXTURES_SETUP "pvm_x11" TIMEOUT 30)
set_tests_properties(fixture.pvm.stop PROPERTIES FIXTURES_CLEANUP "pvm_x11" TIMEOUT 30)
add_test(fixture.x11.start "${tests}/fixtures/xvfb.sh" "start" "fixtures" "parent")
add_test(fixture.x11.stop "${tests}/fixtures/xvfb.sh" "stop" "fixtures")
set_tests_properties(fixture.x11.start PROPERTIES FIXTURES_SETUP "pvm_x11" TIMEOUT 30)
set_tests_properties(fixture.x11.stop PROPERTIES FIXTURES_CLEANUP "pvm_x11" TIMEOUT 30)
add_test(grouped_child "$ENV{RUN_TEST}" "fixtures" "120"
         "${tests}/scripts/grouped_child.sh" "running")
set_tests_properties(grouped_child PROPERTIES FIXTURES_REQUIRED "pvm_x11" TIMEOUT 135)
