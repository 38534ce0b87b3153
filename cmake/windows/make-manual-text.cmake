# Writes kelvarin-cli.txt, the man page of the Windows program as plain text with CR LF line
# ends: the page is made by the same script as natively, from the help of kelvarin-cli.exe
# run under the cross build's emulator, and laid out by groff.
# cmake -DMAKE_PAGE=... -DPYTHON=... -DGROFF=... -DEMULATOR=... -DPROGRAM=... -DINCLUDE=...
#       -DWORK=... -DOUTPUT=... -P make-manual-text.cmake
file(MAKE_DIRECTORY ${WORK})
# The page is made by running a program by its name, whose title it takes: a script of that name
# runs the Windows program, without the console's carriage returns.
set(runner ${WORK}/kelvarin-cli)
file(WRITE ${runner} "#!/bin/bash\nset -o pipefail\n\"${EMULATOR}\" \"${PROGRAM}\" \"$@\" | tr -d '\\r'\n")
file(CHMOD ${runner} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)

set(page ${WORK}/kelvarin-cli.1)
execute_process(COMMAND ${CMAKE_COMMAND} -DPYTHON=${PYTHON} -DPROGRAM=${runner}
                        -DINCLUDE=${INCLUDE} -DOUTPUT=${page} -P ${MAKE_PAGE}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the man page of ${PROGRAM} was not made")
endif()

# ASCII, without bold, underline or the terminal's escapes, and without hyphenated words.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rHY=0 ${page}
                OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
  message(FATAL_ERROR "groff could not lay out ${page}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
