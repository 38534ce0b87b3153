# Runs kelvarin-cli once and compares its real output with what is expected.
# -DPROGRAM=... -DARGS=a|b|c ("<empty>" stands for an empty argument) [-DSTDIN=file]
# [-DEXPECT=file] [-DSTATUS=n] [-DSTDERR=regex] [-DSTDOUT=regex] [-DREJECT=regex]
# [-DMAX_COLUMNS=n] [-DEMULATOR=...]
# [-DSHELL=script]: runs the program through bash -c "script", in which "$@" is the command
# line, for redirections and pipes ("exec \"$@\" >/dev/full"); commands are separated by line
# ends, since a semicolon would split the argument.
string(REPLACE "|" ";" args "${ARGS}")
if(NOT STDIN)
  set(STDIN /dev/null)
endif()
set(command ${EMULATOR} ${PROGRAM})
if(SHELL)
  set(command bash -c "${SHELL}" bash ${command})
endif()
# An unquoted list loses empty elements, so an empty TEXT is passed on its own.
if(ARGS STREQUAL "<empty>")
  execute_process(COMMAND ${command} "" INPUT_FILE ${STDIN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${command} ${args} INPUT_FILE ${STDIN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
endif()
# Output is the same bytes on every build; a console program that wrote CRLF would fail here.
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(EXPECT)
  file(READ ${EXPECT} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "stdout differs from ${EXPECT}:\n--- got\n${out}--- expected\n${expected}")
  endif()
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "stdout does not match '${STDOUT}':\n${out}")
endif()
if(DEFINED REJECT AND out MATCHES "${REJECT}")
  message(FATAL_ERROR "stdout has '${CMAKE_MATCH_0}', which it must not:\n${out}")
endif()
if(DEFINED MAX_COLUMNS)
  # A semicolon would split a line in two, and a bracket would join lines.
  string(REGEX REPLACE "[][;]" "," lines "${out}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" length)
    if(length GREATER MAX_COLUMNS)
      message(FATAL_ERROR "a line of ${length} columns, more than ${MAX_COLUMNS}:\n${line}")
    endif()
  endforeach()
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match '${STDERR}':\n${err}")
endif()
