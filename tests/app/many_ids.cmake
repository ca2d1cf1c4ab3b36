# Documents whose art shares one id many times over: 16 000 paths with the
# same id, and a saved explosion of 32 767 pieces, each a copy of a source
# with an id. Converting them gives every element an id of its own, the same
# ids again when the result is converted once more, and takes far less than
# the test's time limit. PROGRAM, SOURCE and WORK are given.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/profile)
set(problems "")

string(REPEAT "<path id=\"s\" d=\"M0 0 L0 5\"/>\n" 16000 paths)
file(WRITE ${WORK}/same_id.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\" viewBox=\"0 0 400 400\">\n"
  "${paths}</svg>\n")

# Converts IN to OUT; checks the exit status, that the ids are unique and
# that there are COUNT of them, and that each id of EXPECT is among them.
function(convert name in out count)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env USERPROFILE=${WORK}/profile
      XDG_CONFIG_HOME=${WORK}/profile/config ${PROGRAM} --quiet convert ${in} -o ${out}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    set(problems "${problems}${name}: exit ${rc}: ${err}\n" PARENT_SCOPE)
    return()
  endif()
  file(READ ${out} text)
  string(REGEX MATCHALL " id=\"[^\"]*\"" ids "${text}")
  list(LENGTH ids all)
  list(REMOVE_DUPLICATES ids)
  list(LENGTH ids distinct)
  if(NOT all EQUAL count OR NOT distinct EQUAL count)
    set(problems "${problems}${name}: ${all} ids, ${distinct} distinct, not ${count}\n")
  endif()
  foreach(id IN LISTS ARGN)
    list(FIND ids " id=\"${id}\"" at)
    if(at EQUAL -1)
      set(problems "${problems}${name}: no id ${id}\n")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

convert(same_id ${WORK}/same_id.svg ${WORK}/same_id_out.svg 16000 s s-2 s-16000)
convert(same_id_again ${WORK}/same_id_out.svg ${WORK}/same_id_again.svg 16000)
# The layer, the source and its 32 767 copies.
convert(explosion ${SOURCE}/tests/fixtures/explosion_32767_pieces.svg ${WORK}/explosion_out.svg
  32768 star star-2 star-32768)
convert(explosion_again ${WORK}/explosion_out.svg ${WORK}/explosion_again.svg 32768)
foreach(pair same_id explosion)
  file(READ ${WORK}/${pair}_out.svg first)
  file(READ ${WORK}/${pair}_again.svg second)
  if(NOT first STREQUAL second)
    set(problems "${problems}${pair}: converted again, the document changed\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
