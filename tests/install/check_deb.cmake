# Makes the Debian packages with cpack, checks them with lintian and their metadata and contents,
# unpacks kelvarin-cli into a root of its own and runs the unpacked program, and builds the
# consumer program against the unpacked kelvarin-dev with pkg-config.
# -DCPACK=... -DKELVARIN_BUILD=... -DWORK=... -DVERSION=... -DLICENSE=... -DEXPECT=...
# -DLIBDIR=... -DMAINTAINER=... (the build's, or empty) -DCOMPILER=... -DCONSUMER=...
# -DCXX_FLAGS=... -DLINKER_FLAGS=... -DSTATIC_RUNTIME=ON|OFF
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

make_debian_packages()
file(GLOB cli_deb ${WORK}/kelvarin-cli_${VERSION}_*.deb)
file(GLOB dev_deb ${WORK}/kelvarin-dev_${VERSION}_*.deb)
if(NOT cli_deb OR NOT dev_deb)
  message(FATAL_ERROR "cpack made no kelvarin-cli and kelvarin-dev ${VERSION} in ${WORK}")
endif()

# lintian, pedantic tags too; its errors and warnings fail the test.
execute_process(COMMAND lintian --pedantic --display-info --fail-on error,warning ${cli_deb}
                ${dev_deb} RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE tags)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian: ${status}\n${tags}")
endif()
message(STATUS "lintian:\n${tags}")

# Metadata: dependencies from dpkg-shlibdeps, which finds the C library.
run(dpkg-deb --field ${cli_deb})
set(control "${out}")
expect_match("${control}" "\nDepends: [^\n]*libc6 \\(>= [0-9.]+\\)" "kelvarin-cli's control")
# The C++ run-time and libgcc are linked into the program, where the build links them statically.
if(STATIC_RUNTIME AND control MATCHES "\nDepends: [^\n]*(libstdc\\+\\+|libgcc)")
  message(FATAL_ERROR "kelvarin-cli depends on a shared C++ run-time:\n${control}")
endif()
function(expect_maintainer control what)
  string(FIND "${control}" "\nMaintainer: ${MAINTAINER}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} does not name the maintainer ${MAINTAINER}:\n${control}")
  endif()
endfunction()
expect_maintainer("${control}" "kelvarin-cli's control")
foreach(field "Package: kelvarin-cli" "Version: ${VERSION}" "Section: utils" "Description: [^\n]+\n [^\n]+")
  expect_match("${control}" "(^|\n)${field}" "kelvarin-cli's control")
endforeach()
run(dpkg-deb --field ${dev_deb})
expect_maintainer("${out}" "kelvarin-dev's control")
foreach(field "Package: kelvarin-dev" "Version: ${VERSION}" "Section: libdevel"
        "Description: [^\n]+\n [^\n]+")
  expect_match("${out}" "(^|\n)${field}" "kelvarin-dev's control")
endforeach()

run(dpkg-deb --contents ${dev_deb})
foreach(file include/kelvarin/recode.h include/kelvarin/conversion.h
        include/kelvarin/recode_stream.h include/kelvarin/segy.h ${LIBDIR}/libkelvarin_engine.a
        ${LIBDIR}/libkelvarin_convert.a ${LIBDIR}/libkelvarin_stream.a ${LIBDIR}/libkelvarin_segy.a
        ${LIBDIR}/cmake/Kelvarin/KelvarinConfig.cmake
        ${LIBDIR}/cmake/Kelvarin/KelvarinConfigVersion.cmake ${LIBDIR}/pkgconfig/kelvarin.pc
        share/doc/kelvarin-dev/copyright share/doc/kelvarin-dev/changelog.gz)
  expect_match("${out}" " \\./usr/${file}\n" "kelvarin-dev's contents")
endforeach()

# The program, unpacked: its version, one conversion, its man page and its license.
set(root ${WORK}/root)
run(dpkg -x ${cli_deb} ${root})
run(${root}/usr/bin/kelvarin-cli --version)
if(NOT out MATCHES "^kelvarin-cli \\(Kelvarin\\) ${VERSION}\nCopyright ")
  message(FATAL_ERROR "kelvarin-cli --version wrote '${out}'")
endif()
run(${root}/usr/bin/kelvarin-cli --input intel "4009 21FB 5444 2D18")
file(READ ${EXPECT} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the unpacked kelvarin-cli wrote\n${out}expected\n${expected}")
endif()
run(gzip -dc ${root}/usr/share/man/man1/kelvarin-cli.1.gz)
expect_match("${out}" "\n\\.SH RECODE\n" "the man page")
expect_match("${out}" "\\\\-\\\\-rounding" "the man page")
# The bash completion script, where bash-completion looks for the command's.
file(READ ${root}/usr/share/bash-completion/completions/kelvarin-cli completion)
expect_match("${completion}" "\ncomplete -F [_a-z]+ kelvarin-cli\n" "the bash completion script")
run(gzip -dc ${root}/usr/share/doc/kelvarin-cli/changelog.gz)
expect_match("${out}" "^kelvarin \\(${VERSION}\\) " "kelvarin-cli's changelog")

# The copyright file holds LICENSE's text as a machine-readable copyright file does: each line
# indented by one blank, an empty line as " .".
file(READ ${root}/usr/share/doc/kelvarin-cli/copyright copyright)
expect_match("${copyright}" "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
             "kelvarin-cli's copyright")
expect_match("${copyright}" "\nFiles: \\*\nCopyright: [^\n]+\nLicense: Expat\n" "kelvarin-cli's copyright")
string(REGEX REPLACE ".*\nLicense: Expat\n" "" text "${copyright}")
string(REPLACE "\n .\n" "\n\n" text "\n${text}")
string(REPLACE "\n " "\n" text "${text}")
file(READ ${LICENSE} license)
string(FIND "${license}" "${text}" at)
if(at EQUAL -1 OR text STREQUAL "\n")
  message(FATAL_ERROR "kelvarin-cli's copyright does not hold LICENSE's text:\n${copyright}")
endif()

# The consumer program against the unpacked kelvarin-dev, its flags from pkg-config: the
# stripped libraries keep the machine code it links.
set(dev_root ${WORK}/dev-root)
run(dpkg -x ${dev_deb} ${dev_root})
set(ENV{PKG_CONFIG_LIBDIR} ${dev_root}/usr/${LIBDIR}/pkgconfig)
run(pkg-config --cflags --libs kelvarin)
separate_arguments(flags UNIX_COMMAND "${out}")
# Built as the build that runs the test is (the sanitizers' libraries, for one).
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
run(${COMPILER} -std=c++20 -O2 ${cxx_flags} ${CONSUMER} -o ${WORK}/consumer ${flags} ${linker_flags})
run(${WORK}/consumer)
