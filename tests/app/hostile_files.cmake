# Files and failures a user's machine can present, each ending in a clear
# error and an exit status that tells the truth, never a hang or a crash:
#   - a preset file to import that is a link to an endless device, a pipe
#     with no writer, or a file far over the size read;
#   - a preset that cannot be stored for lack of disk space;
#   - a tool that cannot read the selection for lack of memory;
#   - a trace whose copies would pass the bound of a result.
# PROGRAM, SOURCE (the source tree) and WORK are given.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(problems "")

# Runs PROGRAM with a fresh profile under WORK/NAME; ENV adds variables.
function(run name rc_var err_var)
  cmake_parse_arguments(R "" "" "ARGS;ENV" ${ARGN})
  set(profile ${WORK}/${name}_profile)
  if(NOT EXISTS ${profile})
    file(MAKE_DIRECTORY ${profile})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env USERPROFILE=${profile}
      XDG_CONFIG_HOME=${profile}/config VTG_NO_LAUNCH=1 ${R_ENV} ${PROGRAM} ${R_ARGS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e TIMEOUT 60)
  set(${rc_var} "${rc}" PARENT_SCOPE)
  set(${err_var} "${e}" PARENT_SCOPE)
endfunction()

function(expect name rc err status pattern)
  if(NOT rc STREQUAL status OR NOT err MATCHES "${pattern}")
    set(problems "${problems}${name}: exit ${rc} (not ${status}), or no \"${pattern}\" in:\n${err}\n"
        PARENT_SCOPE)
  endif()
endfunction()

# Import from a folder whose preset file is not one to read: the alert says
# so and the dialog goes on (closing it ends the script well).
set(import_cases dev_zero fifo oversized)
foreach(kind IN LISTS import_cases)
  set(pack ${WORK}/${kind}_pack)
  file(MAKE_DIRECTORY ${pack})
  set(preset ${pack}/VERTiGON4_PST_Circle.txt)
  if(kind STREQUAL "dev_zero")
    file(CREATE_LINK /dev/zero ${preset} SYMBOLIC)
    set(alert "通常のファイルではありません")
  elseif(kind STREQUAL "fifo")
    execute_process(COMMAND mkfifo ${preset})
    set(alert "通常のファイルではありません")
  else()
    # Sparse: 300 MB that take no disk space.
    execute_process(COMMAND truncate -s 300M ${preset})
    set(alert "読み込める大きさ（256 MB）を超えています")
  endif()
  file(WRITE ${WORK}/${kind}.vtg
    "new\nmenu VERTiGON6_05\npanel live\nflyout live 3\nanswer folder ${pack}\nclick 1710\n"
    "click 1708\n")
  run(import_${kind} rc err ARGS run --user-settings ${WORK}/${kind}.vtg)
  expect(import_${kind} "${rc}" "${err}" 0 "alert: [^\n]*${alert}")
endforeach()

# A preset added while the disk is full: the script fails at that line with
# the system's reason, the alert names the failed write, and the preset file
# stays whole. The profile is seeded by a first run, so the add's write is
# the first write of the second.
file(WRITE ${WORK}/add.vtg
  "open ${SOURCE}/examples/star.svg\nmenu VERTiGON6_05\npanel live\nflyout live 3\n"
  "answer text \"one\"\nclick 1711\nclick 1708\n")
run(add_full rc err ARGS run --user-settings ${WORK}/add.vtg)
expect(add_seed "${rc}" "${err}" 0 "")
file(READ ${WORK}/add_full_profile/VERTiGON6\ User\ Settings/VERTiGON4_PST_Circle.txt before)
run(add_full rc err ARGS run --user-settings ${WORK}/add.vtg ENV VTG_FAIL_WRITE=1)
expect(add_full "${rc}" "${err}" 1
  "alert: プリセットファイルに書き込めませんでした。[^\n]*No space left on device.*add\\.vtg:6: [^\n]*No space left on device")
file(READ ${WORK}/add_full_profile/VERTiGON6\ User\ Settings/VERTiGON4_PST_Circle.txt after)
if(NOT before STREQUAL after)
  string(APPEND problems "add_full: the preset file changed\n")
endif()

# The 3D rotate tool with no memory for the selection list: exit 1 with the
# memory message, nothing written.
run(rotate_seed rc err ARGS apply live-3dpath ${SOURCE}/examples/star.svg -o ${WORK}/3dpath.svg
    --set variant=1)
expect(rotate_seed "${rc}" "${err}" 0 "")
run(rotate rc err ARGS drag 3drotate ${WORK}/3dpath.svg -o ${WORK}/rotated.svg
    --path 150,200 190,200 230,210 ENV "VTG_FAIL_ALLOC=Host Art List")
expect(rotate "${rc}" "${err}" 1 "drag: [^\n]*out of memory \\(-108\\)")
if(EXISTS ${WORK}/rotated.svg)
  string(APPEND problems "rotate: the output was written\n")
endif()

# A trace of 4000 steps over 300 paths of 4 segments: 4.8 million segments,
# over the bound of 4 million, refused before a copy is made; 10 steps are
# made.
set(rows "")
foreach(i RANGE 299)
  math(EXPR x "(${i} % 20) * 20")
  math(EXPR y "(${i} / 20) * 20")
  string(APPEND rows "<path d=\"M${x} ${y} l10 0 l0 10 l-10 0 z\"/>\n")
endforeach()
file(WRITE ${WORK}/grid.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\" viewBox=\"0 0 400 400\">\n"
  "${rows}</svg>\n")
foreach(steps 4000 10)
  run(trace_${steps} rc err ARGS drag craft ${WORK}/grid.svg -o ${WORK}/trace_${steps}.svg
      --path 100,100 140,120 --set trace=1 --set traceMode=1 --set steps=${steps})
  if(steps EQUAL 4000)
    expect(trace_${steps} "${rc}" "${err}" 1 "drag: [^\n]*BIG!")
  else()
    expect(trace_${steps} "${rc}" "${err}" 0 "")
  endif()
endforeach()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}")
endif()
