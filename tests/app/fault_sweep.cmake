# Runs PROGRAM with ARGS (a ;-list in which @IN@ and @OUT@ stand for the
# input and output files) once with nothing failing, then once for every
# STRIDE-th counted event n of that run (from FIRST, default 1) made to fail:
#   MODE oom (the default): the n-th allocation (VTG_FAIL_ALLOC=n);
#   MODE write: the n-th file-write step (VTG_FAIL_WRITE=n), with "no space
#   left" for odd n and an I/O error for even n.
# Each run must either give the same output file and standard output as the
# clean run with exit status 0 (naming a failed write as a warning), or exit
# with status 1 naming the failure,
# with the input unchanged and the output not written. In write mode every
# preset file the run left must also be whole and no temporary file may be
# left behind. INPUT is copied to WORK first. Every run starts from an
# empty profile, or with SEEDED set from the profile a first clean run left
# (a user's usual state, with far fewer writes to sweep). LAST limits the
# sweep to the last LAST events of the clean run (the command's own work
# after the first use's seeding, which another sweep covers). FRESH names a
# folder copied to WORK/fresh before every run (one the command may change,
# such as a preset folder to export to).
if(NOT DEFINED MODE)
  set(MODE oom)
endif()
if(NOT MODE STREQUAL "write")
  set(variable VTG_FAIL_ALLOC)
  set(count_re "memory: ([0-9]+) allocations")
  set(message_re "out of memory \\(-108\\)|十分なメモリがない")
else()
  set(variable VTG_FAIL_WRITE)
  set(count_re "writes: ([0-9]+) steps")
  set(message_re "No space left on device|Input/output error|could not set itself up")
endif()
if(NOT DEFINED STRIDE)
  set(STRIDE 1)
endif()
if(NOT DEFINED FIRST)
  set(FIRST 1)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(ext ${INPUT} EXT)
set(in ${WORK}/in${ext})
set(out ${WORK}/out.svg)
file(COPY_FILE ${INPUT} ${in})
file(SHA256 ${in} in_hash)
set(sentinel "not written by the program\n")

separate_arguments(arg_list UNIX_COMMAND "${ARGS}")
list(TRANSFORM arg_list REPLACE "@IN@" ${in})
list(TRANSFORM arg_list REPLACE "@OUT@" ${out})

# Every run starts from the same empty profile: a run that fails must not
# change what the next one reads.
function(run n rc_var out_var err_var)
  file(WRITE ${out} "${sentinel}")
  file(REMOVE_RECURSE ${WORK}/profile)
  file(MAKE_DIRECTORY ${WORK}/profile)
  if(FRESH)
    file(REMOVE_RECURSE ${WORK}/fresh)
    file(COPY ${FRESH}/ DESTINATION ${WORK}/fresh)
  endif()
  if(SEEDED AND EXISTS ${WORK}/seed)
    file(COPY ${WORK}/seed/ DESTINATION ${WORK}/profile)
  endif()
  set(value ${n})
  if(MODE STREQUAL "write")
    math(EXPR odd "${n} % 2")
    if(odd EQUAL 0 AND n GREATER 0)
      set(value "${n}:EIO")
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${variable}=${value}
      USERPROFILE=${WORK}/profile XDG_CONFIG_HOME=${WORK}/profile/config ${PROGRAM} ${arg_list}
    RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${rc_var} "${rc}" PARENT_SCOPE)
  set(${out_var} "${o}" PARENT_SCOPE)
  set(${err_var} "${e}" PARENT_SCOPE)
endfunction()

if(SEEDED)
  run(0 rc o e)
  file(COPY ${WORK}/profile/ DESTINATION ${WORK}/seed)
endif()
run(0 rc base_stdout err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the clean run failed (${rc}):\n${err}")
endif()
file(READ ${out} base_file)
if(NOT "${err}" MATCHES "${count_re}")
  message(FATAL_ERROR "the program did not count what it was to fail:\n${err}")
endif()
set(count ${CMAKE_MATCH_1})
if(DEFINED LAST)
  math(EXPR from_last "${count} - ${LAST} + 1")
  if(from_last GREATER FIRST)
    set(FIRST ${from_last})
  endif()
endif()

set(problems "")
set(failed 0)
set(succeeded 0)
foreach(n RANGE ${FIRST} ${count} ${STRIDE})
  run(${n} rc o e)
  file(SHA256 ${in} h)
  if(NOT h STREQUAL in_hash)
    string(APPEND problems "n=${n}: the input file changed\n")
  endif()
  if(rc STREQUAL "0")
    math(EXPR succeeded "${succeeded} + 1")
    file(READ ${out} result)
    if(NOT result STREQUAL base_file OR NOT o STREQUAL base_stdout)
      string(APPEND problems "n=${n}: exit 0 with a different result\n${e}\n")
    endif()
    # A write that failed after the command's own work (a preset file at
    # shut-down) is still named, as a warning.
    if(MODE STREQUAL "write" AND e MATCHES "failed: #" AND NOT e MATCHES "warning: [^\n]*(${message_re})")
      string(APPEND problems "n=${n}: a failed write passed unseen:\n${e}\n")
    endif()
  elseif(rc STREQUAL "1")
    math(EXPR failed "${failed} + 1")
    file(READ ${out} result)
    if(NOT result STREQUAL sentinel)
      string(APPEND problems "n=${n}: exit 1, yet the output was written\n")
    endif()
    if(NOT e MATCHES "${message_re}")
      string(APPEND problems "n=${n}: exit 1 without naming the failure:\n${e}\n")
    endif()
  else()
    string(APPEND problems "n=${n}: exit status ${rc}\n${e}\n")
  endif()
  if(MODE STREQUAL "write")
    file(GLOB_RECURSE left LIST_DIRECTORIES false ${WORK}/profile/* ${WORK}/fresh/* ${WORK}/.*)
    foreach(f IN LISTS left)
      get_filename_component(name ${f} NAME)
      if(name MATCHES "\\.vtg-")
        string(APPEND problems "n=${n}: a temporary file was left behind: ${f}\n")
      elseif(name MATCHES "^VERTiGON.*_PST_.*\\.txt$")
        # Whole: the header at the start, a line end at the end.
        file(READ ${f} head LIMIT 12)
        file(SIZE ${f} size)
        math(EXPR last "${size} - 2")
        file(READ ${f} tail OFFSET ${last} LIMIT 2 HEX)
        if(NOT head MATCHES "^<VERTiGON" OR NOT tail STREQUAL "0d0a")
          string(APPEND problems "n=${n}: a preset file is damaged: ${f}\n")
        endif()
      endif()
    endforeach()
  endif()
endforeach()
message(STATUS "${count} ${MODE} events, every ${STRIDE}th from ${FIRST} failed once: "
               "${failed} runs reported it, ${succeeded} gave the same result")
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}")
endif()
