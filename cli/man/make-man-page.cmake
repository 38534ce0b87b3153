# Writes kelvarin-cli's man page with help2man from the program's help: the main help, and
# the help of recode, segy info and segy recode as sections of their own with their synopses
# beside the main one.
# cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=... -DOUTPUT=... -P make-man-page.cmake

function(run_help2man output)
  execute_process(COMMAND ${HELP2MAN} --no-info --output=${output} ${ARGN} ${PROGRAM}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man ${ARGN} ${PROGRAM} failed")
  endif()
endfunction()

# A subcommand's help as a page of its own, cut into its synopsis and its body, and written as
# the section TITLE of an include file whose path is set in `include_var`.
function(subcommand_section words title include_var)
  string(REPLACE " " "-" name "${words}")
  set(page ${OUTPUT}.${name})
  run_help2man(${page} "--help-option=${words} --help")
  file(READ ${page} text)
  if(NOT text MATCHES "\n\\.SH SYNOPSIS\n(.*)\n\\.SH DESCRIPTION\n(.*)$")
    message(FATAL_ERROR "${page}: no synopsis and description")
  endif()
  set(synopsis "${CMAKE_MATCH_1}")
  set(body "${CMAKE_MATCH_2}")
  # help2man takes the subcommand's words for an argument.
  string(REPLACE "\\fI\\,${words} \\/\\fR" "\\fB${words}\\fR " synopsis "${synopsis}")
  # The kinds of the summary, a term ending in its JSON key over its description: help2man
  # makes two paragraphs of each, which are one tagged paragraph.
  string(REGEX REPLACE "\\.IP\n([^\n]*\\[[a-z_]+\\])\n\\.[IH]P\n" ".TP\n\\1\n" body "${body}")
  # An option whose argument fills the help's first column runs into its description.
  string(REGEX REPLACE "\\.HP\n(\\\\fB\\\\-\\\\-[a-z-]+\\\\fR [^ \n]+) " ".TP\n\\1\n" body "${body}")
  # Inside the subcommand's section, its sections become subsections.
  string(REGEX REPLACE "\n\\.SH " "\n.SS " body "${body}")
  # A line that begins with [ or / would start a section or pattern of the include file.
  string(REGEX REPLACE "\n([[/])" "\n\\\\&\\1" body "\n${body}")
  set(include ${OUTPUT}.${name}.h2m)
  file(WRITE ${include} "[>SYNOPSIS]\n.br\n${synopsis}\n[${title}]${body}")
  file(REMOVE ${page})
  set(${include_var} ${include} PARENT_SCOPE)
endfunction()

subcommand_section("recode" "RECODE" recode_include)
subcommand_section("segy info" "SEGY INFO" segy_info_include)
subcommand_section("segy recode" "SEGY RECODE" segy_recode_include)
run_help2man(${OUTPUT} --include=${INCLUDE} --include=${recode_include}
             --include=${segy_info_include} --include=${segy_recode_include})
file(REMOVE ${recode_include} ${segy_info_include} ${segy_recode_include})
