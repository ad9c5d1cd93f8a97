# A test suite scheduled as the real one is, with its resources
# (tests/cpu_resources.cmake): two tests that only wait, started first as
# the two-host tests are, until the fuzz test has run; three CPU-bound tests;
# and the fuzz test. suite_test copies this file into a build folder of its
# own and runs scripts/suite.sh there, with TEST_SOURCE_DIR naming the tests
# folder, and reads from CTest's log which tests ran together.
include("$ENV{TEST_SOURCE_DIR}/cpu_resources.cmake")
file(REAL_PATH . build)  # CTest reads this file in its folder
write_cpu_resources("${build}")
foreach(i 1 2)
  add_test(waits.${i} sh -c "until [ -e fuzz.done ]; do sleep 0.05; done")
  set_tests_properties(waits.${i} PROPERTIES COST 100 TIMEOUT 45)
endforeach()
foreach(i 1 2 3)
  add_test(cpu_bound.${i} true)
  set_tests_properties(cpu_bound.${i} PROPERTIES RESOURCE_GROUPS "${ONE_CPU_GROUP}" TIMEOUT 30)
endforeach()
add_test(fuzz touch fuzz.done)
set_tests_properties(fuzz PROPERTIES RESOURCE_GROUPS "${ALL_CPU_GROUP}" TIMEOUT 30)
