# Which tests CTest runs together, in the suite and in a plain "ctest -j N"
# alike: two resources. "cpu" has a slot for each core the run may use
# (nproc as CTest sees it, which follows taskset), "cpu_bound" 1,024 slots.
# A CPU-bound test takes one of each (ONE_CPU_GROUP): at most one runs a
# core. The fuzz test loads every core: it takes every slot of "cpu_bound"
# (ALL_CPU_GROUP), so no other CPU-bound test runs beside it. A test that
# only waits takes neither and runs beside any of them.
set(CPU_BOUND_SLOTS 1024)
set(ONE_CPU_GROUP "cpu:1,cpu_bound:1")
set(ALL_CPU_GROUP "cpu:1,cpu_bound:${CPU_BOUND_SLOTS}")

# Called by CTest as it reads the tests: writes the resource file for the
# cores it may use in folder, named by their number (a run beside it on
# another number of cores writes one of its own), and names it to CTest.
function(write_cpu_resources folder)
  execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(file ${folder}/ctest_resources.${cores}.json)
  # Written whole, then renamed: a CTest reading it meanwhile sees all of it.
  string(RANDOM LENGTH 8 suffix)
  file(WRITE ${file}.${suffix}
    "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{"
    "\"cpu\": [{\"id\": \"cores\", \"slots\": ${cores}}], "
    "\"cpu_bound\": [{\"id\": \"shares\", \"slots\": ${CPU_BOUND_SLOTS}}]}]}\n")
  file(RENAME ${file}.${suffix} ${file})
  set(CTEST_RESOURCE_SPEC_FILE ${file} PARENT_SCOPE)
endfunction()
