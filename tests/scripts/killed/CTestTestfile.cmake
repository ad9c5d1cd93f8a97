# A test suite reduced to the PVM daemon fixture and one test as slow to
# stop as a demo whose children ignore TERM (scripts/slow_on_term.sh), with
# a daemon of its own. suite_test copies this file into a build folder of
# its own and runs scripts/suite.sh there, with TEST_SOURCE_DIR naming the
# tests folder and RUN_TEST the tests' wrapper.
set(tests "$ENV{TEST_SOURCE_DIR}")
add_test(fixture.pvm.start "${tests}/fixtures/pvmd.sh" "start" "fixtures" "parent")
add_test(fixture.pvm.stop "${tests}/fixtures/pvmd.sh" "stop" "fixtures")
set_tests_properties(fixture.pvm.start PROPERTIES FIXTURES_SETUP "pvm" TIMEOUT 30)
set_tests_properties(fixture.pvm.stop PROPERTIES FIXTURES_CLEANUP "pvm" TIMEOUT 30)
add_test(slow_on_term "$ENV{RUN_TEST}" "fixtures" "120"
         "${tests}/scripts/slow_on_term.sh" "running" "${tests}/fixtures/pvmd.sh")
set_tests_properties(slow_on_term PROPERTIES FIXTURES_REQUIRED "pvm" TIMEOUT 135)
