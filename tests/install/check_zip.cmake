# Makes the Windows archive with cpack, checks that it holds the two programs, README.txt,
# LICENSE.txt and the manual kelvarin-cli.txt and nothing else, the three as plain text with CR LF
# line ends, and runs the unpacked kelvarin-cli.exe.
# -DCPACK=... -DKELVARIN_BUILD=... -DWORK=... -DVERSION=... -DEMULATOR=... -DEXPECT=...
# -DLICENSE=...
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

file(REMOVE_RECURSE ${WORK})
run(${CPACK} -G ZIP -B ${WORK} --config ${KELVARIN_BUILD}/CPackConfig.cmake)
set(top Kelvarin-${VERSION}-win64)
set(zip ${WORK}/${top}.zip)
if(NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${zip}")
endif()

run(${CMAKE_COMMAND} -E tar tf ${zip})
string(REGEX REPLACE "\n$" "" listed "${out}")
string(REPLACE "\n" ";" listed "${listed}")
list(FILTER listed EXCLUDE REGEX "/$")  # folders
list(SORT listed)
set(expected ${top}/LICENSE.txt ${top}/README.txt ${top}/bin/Kelvarin.exe
    ${top}/bin/kelvarin-cli.exe ${top}/kelvarin-cli.txt)
if(NOT listed STREQUAL expected)
  message(FATAL_ERROR "${zip} holds\n  ${listed}\ninstead of\n  ${expected}")
endif()

file(MAKE_DIRECTORY ${WORK}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK}/unpacked
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${zip} cannot be unpacked")
endif()
set(cli ${WORK}/unpacked/${top}/bin/kelvarin-cli.exe)
run(${EMULATOR} ${cli} --version)
if(NOT out MATCHES "^kelvarin-cli \\(Kelvarin\\) ${VERSION}\nCopyright ")
  message(FATAL_ERROR "kelvarin-cli.exe --version wrote '${out}'")
endif()
run(${EMULATOR} ${cli} --input intel "4009 21FB 5444 2D18")
file(READ ${EXPECT} expected_output)
if(NOT out STREQUAL expected_output)
  message(FATAL_ERROR "the unpacked kelvarin-cli.exe wrote\n${out}expected\n${expected_output}")
endif()

# The text files: printable ASCII and blanks, every line ended by CR LF.
function(expect_windows_text file)
  file(READ ${file} hex HEX)
  # Two hexadecimal digits a byte: every 0a follows a 0d, and no byte is a control character
  # other than CR and LF, nor beyond ASCII.
  string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${hex}")
  set(previous "")
  foreach(byte IN LISTS bytes)
    if(byte STREQUAL "0a" AND NOT previous STREQUAL "0d")
      message(FATAL_ERROR "${file}: a line ends with LF alone")
    endif()
    if((byte STRLESS "20" AND NOT byte MATCHES "^0[ad]$") OR byte STRGREATER "7e")
      message(FATAL_ERROR "${file}: byte ${byte} is not printable ASCII")
    endif()
    set(previous ${byte})
  endforeach()
  if(NOT previous STREQUAL "0a")
    message(FATAL_ERROR "${file}: the last line has no line end")
  endif()
endfunction()
set(unpacked ${WORK}/unpacked/${top})
foreach(text README.txt LICENSE.txt kelvarin-cli.txt)
  expect_windows_text(${unpacked}/${text})
endforeach()

# Compared byte by byte: file(READ) of text drops carriage returns.
file(READ ${LICENSE} license HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " license "${license}")
string(REPLACE "0a " "0d 0a " license "${license}")
string(REPLACE " " "" license "${license}")
file(READ ${unpacked}/LICENSE.txt license_txt HEX)
if(NOT license_txt STREQUAL license)
  message(FATAL_ERROR "LICENSE.txt is not LICENSE with CR LF line ends")
endif()

# The README is plain text, not Markdown, and names the files beside it.
file(READ ${unpacked}/README.txt readme)
if(readme MATCHES "(^|\n)(#|```)|\\]\\(")
  message(FATAL_ERROR "README.txt holds Markdown:\n${readme}")
endif()
foreach(name "Kelvarin ${VERSION}" "bin\\\\Kelvarin.exe" "bin\\\\kelvarin-cli.exe" kelvarin-cli.txt LICENSE.txt)
  if(NOT readme MATCHES "${name}")
    message(FATAL_ERROR "README.txt does not name ${name}:\n${readme}")
  endif()
endforeach()

# The manual, laid out from the Windows program's own help: both commands and their options
# (file(READ) of text drops the carriage returns).
file(READ ${unpacked}/kelvarin-cli.txt manual)
foreach(part "\nNAME\n +kelvarin-cli " "\nSYNOPSIS\n +kelvarin-cli " "kelvarin-cli recode "
        "\nRECODE\n" "--rounding" "--input" "\nCOPYRIGHT\n")
  if(NOT manual MATCHES "${part}")
    message(FATAL_ERROR "kelvarin-cli.txt has no '${part}':\n${manual}")
  endif()
endforeach()
