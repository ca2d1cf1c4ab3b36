# The target `make demo` builds (vertigon-demo) needs the program and the
# plug-in and nothing of the tests or benchmarks: checked on ninja's list of
# everything the target is built from.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NINJA} -C ${BUILD} -t inputs vertigon-demo
  RESULT_VARIABLE rc OUTPUT_VARIABLE inputs ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja -t inputs vertigon-demo failed (${rc}): ${err}")
endif()
# Paths relative to the trees, so that a folder above them named "tests"
# does not count.
string(REPLACE "${SOURCE}/" "" inputs "${inputs}")
string(REPLACE "${BUILD}/" "" inputs "${inputs}")
string(REPLACE "\n" ";" inputs "${inputs}")
set(needed app/main.cpp bin/vertigon_plugin.so params/vtg_default_settings
  resources/vtg_resources help/vtg_help_pages)
foreach(path IN LISTS needed)
  if(NOT path IN_LIST inputs)
    message(FATAL_ERROR "vertigon-demo is not built from ${path}")
  endif()
endforeach()
foreach(path IN LISTS inputs)
  if(path MATCHES "^(tests|bench)/|gtest|gmock|benchmark|_fuzz")
    message(FATAL_ERROR "vertigon-demo builds ${path}, which only the tests need")
  endif()
endforeach()
