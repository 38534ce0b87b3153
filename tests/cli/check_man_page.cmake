# Checks kelvarin-cli's man page as man reads it: groff finds nothing to warn about, lexgrog
# reads its NAME, it has the sections a manual has, a synopsis for each command and a section for
# each subcommand, and it lays out within 80 columns with nothing of a parser's words.
# cmake -DPAGE=... -DGROFF=... -DLEXGROG=... -DMAN=... -P check_man_page.cmake
function(expect_match text regex what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what} does not match '${regex}':\n${text}")
  endif()
endfunction()

execute_process(COMMAND ${GROFF} -ww -z -man ${PAGE} RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -ww -man: ${status}\n${warnings}")
endif()
execute_process(COMMAND ${LEXGROG} ${PAGE} RESULT_VARIABLE status OUTPUT_VARIABLE name)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lexgrog cannot read the page's NAME: ${status}\n${name}")
endif()
expect_match("${name}" ": \"kelvarin-cli - convert [^\n]+\"\n$" "lexgrog's NAME")

file(READ ${PAGE} page)
expect_match("${page}" "^\\.TH KELVARIN-CLI 1 " "the page's title")
set(sections NAME SYNOPSIS DESCRIPTION OPTIONS RECODE "\"SEGY INFO\"" "\"SEGY RECODE\"" DUMP SNIFF
    "\"EXIT STATUS\"" EXAMPLES FILES COPYRIGHT "\"SEE ALSO\"")
set(after -1)
foreach(section IN LISTS sections)
  string(FIND "${page}" "\n.SH ${section}\n" at)
  if(at LESS_EQUAL after)
    message(FATAL_ERROR "the page has no section ${section} after the one before:\n${page}")
  endif()
  set(after ${at})
endforeach()
expect_match("${page}" "\n\\.SH SYNOPSIS\n\\.B kelvarin\\\\-cli\n[^\n]*TEXT[^\n]*\n\\.br\n\\.B kelvarin\\\\-cli\n\\\\fBrecode\\\\fR "
             "the synopsis of both commands")
expect_match("${page}" "\n\\.SH RECODE\n.*\n\\.SS Options\n\\.TP\n\\\\fB\\\\-\\\\-from\\\\fR=" "recode's options")
expect_match("${page}" "\n\\.SH \"EXIT STATUS\"\n\\.SS \"kelvarin\\\\-cli\"\n.*\n\\.SS \"kelvarin\\\\-cli recode\"\n.*\n\\.SS \"kelvarin\\\\-cli segy info\"\n.*\n\\.SS \"kelvarin\\\\-cli segy recode\"\n.*\n\\.SS \"kelvarin\\\\-cli dump\"\n.*\n\\.SS \"kelvarin\\\\-cli sniff\"\n" "the exit statuses of each command")
expect_match("${page}" "\n\\.SH \"SEE ALSO\"\n\\.BR od \\(1\\),\n\\.BR xxd \\(1\\)\n$" "SEE ALSO")

# As man shows it on a terminal of 80 columns, in ASCII.
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C ${MAN} -l ${PAGE} RESULT_VARIABLE status OUTPUT_VARIABLE shown
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l: ${status}\n${warnings}")
endif()
if(shown MATCHES "REQUIRED|Positionals|TEXT TEXT|-h,--help|\\[OPTIONS\\]|\\\\")
  message(FATAL_ERROR "the page shows '${CMAKE_MATCH_0}':\n${shown}")
endif()
# A semicolon would split a line in two, and a bracket would join lines.
string(REGEX REPLACE "[][;]" "," lines "${shown}")
string(REPLACE "\n" ";" lines "${lines}")
foreach(line IN LISTS lines)
  string(LENGTH "${line}" length)
  if(length GREATER 80)
    message(FATAL_ERROR "man -l shows a line of ${length} columns:\n${line}")
  endif()
endforeach()
