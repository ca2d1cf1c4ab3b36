# Writes the manual page OUT (compressed, gzip -9n) from SECTIONS
# (vertigon.1.in) with @VERSION@ and @DATE@ filled in; the date honours
# SOURCE_DATE_EPOCH, so the page is the same on every build of a release.
#   cmake -DOUT=... -DVERSION=... -DSECTIONS=... -P make_man_page.cmake
string(TIMESTAMP DATE "%Y-%m-%d" UTC)
get_filename_component(plain "${OUT}" NAME_WLE)
get_filename_component(folder "${OUT}" DIRECTORY)
configure_file(${SECTIONS} ${folder}/${plain} @ONLY)
execute_process(COMMAND gzip -9n -c ${folder}/${plain} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${folder}/${plain}")
endif()
