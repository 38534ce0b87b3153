# Writes kelvarin-cli's man page with help2man from the program's help: the main help, and
# recode's help as a section of its own with its synopsis beside the main one.
# cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=... -DOUTPUT=... -P make-man-page.cmake

function(run_help2man output)
  execute_process(COMMAND ${HELP2MAN} --no-info --output=${output} ${ARGN} ${PROGRAM}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man ${ARGN} ${PROGRAM} failed")
  endif()
endfunction()

# recode's help as a page of its own, then cut into its synopsis and its body.
set(recode_page ${OUTPUT}.recode)
run_help2man(${recode_page} "--help-option=recode --help")
file(READ ${recode_page} page)
if(NOT page MATCHES "\n\\.SH SYNOPSIS\n(.*)\n\\.SH DESCRIPTION\n(.*)$")
  message(FATAL_ERROR "${recode_page}: no synopsis and description")
endif()
set(synopsis "${CMAKE_MATCH_1}")
set(body "${CMAKE_MATCH_2}")
# help2man takes the word recode for an argument.
string(REPLACE "\\fI\\,recode \\/\\fR" "\\fBrecode\\fR " synopsis "${synopsis}")
# The kinds of the summary, a term ending in its JSON key over its description: help2man makes
# two paragraphs of each, which are one tagged paragraph.
string(REGEX REPLACE "\\.IP\n([^\n]*\\[[a-z_]+\\])\n\\.[IH]P\n" ".TP\n\\1\n" body "${body}")
# An option whose argument fills the help's first column runs into its description.
string(REGEX REPLACE "\\.HP\n(\\\\fB\\\\-\\\\-[a-z-]+\\\\fR [^ \n]+) " ".TP\n\\1\n" body "${body}")
# Inside the RECODE section, recode's sections become subsections.
string(REGEX REPLACE "\n\\.SH " "\n.SS " body "${body}")
# A line that begins with [ or / would start a section or pattern of the include file.
string(REGEX REPLACE "\n([[/])" "\n\\\\&\\1" body "\n${body}")

set(recode_include ${OUTPUT}.recode.h2m)
file(WRITE ${recode_include} "[>SYNOPSIS]\n.br\n${synopsis}\n[RECODE]${body}")
run_help2man(${OUTPUT} --include=${INCLUDE} --include=${recode_include})
file(REMOVE ${recode_page} ${recode_include})
