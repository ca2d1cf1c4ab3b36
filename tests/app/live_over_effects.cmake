# `vertigon apply` of a live object in a document with live effects
# (FIXTURE: an uneven Fractalize star that never ran, and a square): the
# effects show their results in the saved file, those of the live object's
# copies of the star too; every copy draws with the star's seed; and the
# saved file updates to the same text.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "vertigon ${ARGN}: exit ${rc}\n${err}")
  endif()
endfunction()

# A live object over the star: one seed everywhere.
run(apply live-cutout ${FIXTURE} -o ${WORK}/cutout.svg --select star)
file(READ ${WORK}/cutout.svg text)
string(REGEX MATCHALL "name=\"randSeed\" value=\"[0-9]+\"" seeds "${text}")
list(LENGTH seeds count)
list(REMOVE_DUPLICATES seeds)
list(LENGTH seeds distinct)
if(count LESS 4 OR NOT distinct EQUAL 1)
  message(FATAL_ERROR "the star and its copies draw with ${distinct} seeds: ${seeds}")
endif()
run(update ${WORK}/cutout.svg -o ${WORK}/updated.svg)
file(READ ${WORK}/updated.svg updated)
if(NOT updated STREQUAL text)
  message(FATAL_ERROR "the saved file updates to another text")
endif()

# A live object beside the star: the star keeps showing its effect.
run(apply live-circle ${FIXTURE} -o ${WORK}/circle.svg --select box)
file(READ ${WORK}/circle.svg text)
if(NOT text MATCHES "vtg:kind=\"effected\"")
  message(FATAL_ERROR "the star lost its effect's result")
endif()
