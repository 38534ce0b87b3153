# Makes the Windows archive with cpack, checks that it holds the two programs, README and LICENSE
# and nothing else, and runs the unpacked kelvarin-cli.exe.
# -DCPACK=... -DKELVARIN_BUILD=... -DWORK=... -DVERSION=... -DEMULATOR=... -DEXPECT=...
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
set(expected ${top}/LICENSE ${top}/README.md ${top}/bin/Kelvarin.exe ${top}/bin/kelvarin-cli.exe)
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
if(NOT out STREQUAL "kelvarin-cli ${VERSION}\n")
  message(FATAL_ERROR "kelvarin-cli.exe --version wrote '${out}'")
endif()
run(${EMULATOR} ${cli} --input intel "4009 21FB 5444 2D18")
file(READ ${EXPECT} expected_output)
if(NOT out STREQUAL expected_output)
  message(FATAL_ERROR "the unpacked kelvarin-cli.exe wrote\n${out}expected\n${expected_output}")
endif()
