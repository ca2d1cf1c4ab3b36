# Runs a fuzz target once on every file of its corpus folder (the inputs it
# found and the crash inputs kept), a hundred files a run.
# cmake -DFUZZER=path -DCORPUS=folder -P replay.cmake
file(GLOB inputs LIST_DIRECTORIES false ${CORPUS}/*)
list(LENGTH inputs count)
if(count EQUAL 0)
  message(FATAL_ERROR "no inputs in ${CORPUS}")
endif()
set(batch)
set(done 0)
foreach(input IN LISTS inputs)
  list(APPEND batch ${input})
  math(EXPR done "${done} + 1")
  list(LENGTH batch n)
  if(n EQUAL 100 OR done EQUAL count)
    execute_process(COMMAND ${FUZZER} -timeout=10 ${batch}
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${FUZZER} failed on one of:\n${batch}\n${err}")
    endif()
    set(batch)
  endif()
endforeach()
message(STATUS "replayed ${count} inputs")
