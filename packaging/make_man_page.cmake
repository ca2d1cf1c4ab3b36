# Writes the manual page OUT from SECTIONS (vertigon.1.in) and the program's
# own help texts: @VERSION@, @DATE@, @OVERVIEW@ (vertigon --help) and
# @COMMANDS@ (vertigon help COMMAND, for every command).
#   cmake -DPROGRAM=... -DOUT=... -DVERSION=... -DSECTIONS=... -P make_man_page.cmake

# A help text as a verbatim block of the page.
function(vtg_verbatim text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} ".nf\n${text}\n.fi" PARENT_SCOPE)
endfunction()

set(ENV{CI} 1)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE overview RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
vtg_verbatim("${overview}" OVERVIEW)

set(COMMANDS "")
foreach(command run convert update apply drag features demo studio)
  execute_process(COMMAND ${PROGRAM} help ${command} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} help ${command} failed")
  endif()
  # The overview's closing notes, which every command's help repeats.
  string(FIND "${text}" "\nRun `vertigon help" notes)
  if(notes GREATER 0)
    string(SUBSTRING "${text}" 0 ${notes} text)
  endif()
  vtg_verbatim("${text}" block)
  string(APPEND COMMANDS ".SS ${command}\n${block}\n")
endforeach()

string(TIMESTAMP DATE "%Y-%m-%d" UTC)
configure_file(${SECTIONS} ${OUT} @ONLY)
