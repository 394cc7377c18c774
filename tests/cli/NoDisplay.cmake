# Starts the game with no display named at all and checks that it ends at once with status 1 and one line
# on stderr saying which variables name a display.
#
#   cmake -DGAME=path/to/ayatile -P NoDisplay.cmake
if(NOT DEFINED GAME OR NOT EXISTS "${GAME}")
  message(FATAL_ERROR "no game to start: GAME is '${GAME}'")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM "${GAME}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  INPUT_FILE /dev/null
  TIMEOUT 30)

if(NOT status STREQUAL "1")
  message(FATAL_ERROR "the game ended with status '${status}' with no display, expected 1; stderr:\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "the game wrote to stdout with no display:\n${out}")
endif()
string(REGEX MATCHALL "\n" ends "${err}")
list(LENGTH ends lines)
if(NOT lines EQUAL 1 OR NOT err MATCHES "\n$")
  message(FATAL_ERROR "expected one line on stderr with no display, found:\n${err}")
endif()
string(REPLACE "WAYLAND_DISPLAY" "" x11Only "${err}")
if(NOT err MATCHES "^ayatile: " OR NOT err MATCHES "WAYLAND_DISPLAY" OR NOT x11Only MATCHES "DISPLAY")
  message(FATAL_ERROR "the line does not name DISPLAY and WAYLAND_DISPLAY: ${err}")
endif()
