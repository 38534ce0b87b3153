# Writes kelvarin-cli's man page from the program's help: its own and each subcommand's, with the
# include file's NAME and SEE ALSO (help_to_man.py).
# cmake -DPROGRAM=... -DINCLUDE=... -DOUTPUT=... [-DPYTHON=...] -P make-man-page.cmake
if(NOT PYTHON)
  find_program(PYTHON NAMES python3 REQUIRED)
endif()
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/help_to_man.py ${PROGRAM} ${INCLUDE}
                        ${OUTPUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the man page of ${PROGRAM} was not made")
endif()
