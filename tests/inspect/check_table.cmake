# Checks that DOC holds the table TOOL writes, line for line.
# cmake -DTOOL=... -DDOC=... -P check_table.cmake
execute_process(COMMAND ${TOOL} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${status}")
endif()
file(READ ${DOC} doc)
string(FIND "${doc}" "${table}" at)
if(at LESS 0)
  message(FATAL_ERROR "${DOC} does not hold the table that ${TOOL} writes; write it again:\n${table}")
endif()
