# Makes the Debian packages with cpack, checks their metadata and contents, unpacks
# kelvarin-cli into a root of its own and runs the unpacked program.
# -DCPACK=... -DKELVARIN_BUILD=... -DWORK=... -DVERSION=... -DLICENSE=... -DEXPECT=...
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

function(expect_match text regex what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what} does not match '${regex}':\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
run(${CPACK} -G DEB -B ${WORK} --config ${KELVARIN_BUILD}/CPackConfig.cmake)
file(GLOB cli_deb ${WORK}/kelvarin-cli_${VERSION}_*.deb)
file(GLOB dev_deb ${WORK}/kelvarin-dev_${VERSION}_*.deb)
if(NOT cli_deb OR NOT dev_deb)
  message(FATAL_ERROR "cpack made no kelvarin-cli and kelvarin-dev ${VERSION} in ${WORK}")
endif()

# Metadata: dependencies from dpkg-shlibdeps, which finds at least the C library.
run(dpkg-deb --field ${cli_deb})
set(control "${out}")
expect_match("${control}" "\nDepends: [^\n]*libc6 \\(>= [0-9.]+\\)" "kelvarin-cli's control")
expect_match("${control}" "\nDepends: [^\n]*libstdc\\+\\+6" "kelvarin-cli's control")
foreach(field "Package: kelvarin-cli" "Version: ${VERSION}" "Maintainer: [^\n]+ <[^\n]+@[^\n]+>"
        "Section: utils" "Description: [^\n]+\n [^\n]+")
  expect_match("${control}" "(^|\n)${field}" "kelvarin-cli's control")
endforeach()
run(dpkg-deb --field ${dev_deb})
foreach(field "Package: kelvarin-dev" "Version: ${VERSION}" "Section: libdevel"
        "Description: [^\n]+\n [^\n]+")
  expect_match("${out}" "(^|\n)${field}" "kelvarin-dev's control")
endforeach()

run(dpkg-deb --contents ${dev_deb})
foreach(file include/kelvarin/recode.h include/kelvarin/conversion.h
        include/kelvarin/recode_stream.h lib/libkelvarin_engine.a lib/libkelvarin_convert.a
        lib/libkelvarin_stream.a include/kelvarin/segy.h lib/libkelvarin_segy.a lib/cmake/Kelvarin/KelvarinConfig.cmake
        lib/cmake/Kelvarin/KelvarinConfigVersion.cmake share/doc/kelvarin-dev/copyright)
  expect_match("${out}" " \\./usr/${file}\n" "kelvarin-dev's contents")
endforeach()

# The program, unpacked: its version, one conversion, its man page and its license.
set(root ${WORK}/root)
run(dpkg -x ${cli_deb} ${root})
run(${root}/usr/bin/kelvarin-cli --version)
if(NOT out STREQUAL "kelvarin-cli ${VERSION}\n")
  message(FATAL_ERROR "kelvarin-cli --version wrote '${out}'")
endif()
run(${root}/usr/bin/kelvarin-cli --input intel "4009 21FB 5444 2D18")
file(READ ${EXPECT} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the unpacked kelvarin-cli wrote\n${out}expected\n${expected}")
endif()
file(READ ${root}/usr/share/man/man1/kelvarin-cli.1 page)
expect_match("${page}" "\n\\.SH RECODE\n" "the man page")
expect_match("${page}" "\\\\-\\\\-rounding" "the man page")
file(READ ${root}/usr/share/doc/kelvarin-cli/copyright copyright)
file(READ ${LICENSE} license)
if(NOT copyright STREQUAL license)
  message(FATAL_ERROR "usr/share/doc/kelvarin-cli/copyright is not LICENSE")
endif()
