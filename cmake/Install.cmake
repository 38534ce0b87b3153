# What cmake --install adds beside the programs and the libraries, which their folders install:
# the CMake package of the libraries and the documents. Two components: `programs` (the
# programs, the man page, README and LICENSE) and `development` (headers, static libraries and
# the CMake package), the Debian packages kelvarin-cli and kelvarin-dev.
include(CMakePackageConfigHelpers)

set(KELVARIN_PROGRAMS_PACKAGE kelvarin-cli)
set(KELVARIN_DEVELOPMENT_PACKAGE kelvarin-dev)

set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Kelvarin)
install(EXPORT KelvarinTargets NAMESPACE Kelvarin:: DESTINATION ${_cmake_dir}
        COMPONENT development)
# A program built against 1.x keeps working with any later 1.y.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KelvarinConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES cmake/KelvarinConfig.cmake ${PROJECT_BINARY_DIR}/KelvarinConfigVersion.cmake
        DESTINATION ${_cmake_dir} COMPONENT development)

# pkg-config's description of the libraries, found relative to its own folder wherever the tree
# is installed.
file(RELATIVE_PATH _pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" _pc_to_prefix "${_pc_to_prefix}")
configure_file(cmake/kelvarin.pc.in ${PROJECT_BINARY_DIR}/kelvarin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kelvarin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

if(WIN32)
  # The Windows archive: beside the folder of the programs a README of its own, LICENSE and the
  # manual of kelvarin-cli.exe, as text files with CR LF line ends for any Windows editor.
  set(_docs ${PROJECT_BINARY_DIR}/windows-documents)
  configure_file(cmake/windows/README.txt.in ${_docs}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${_docs}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(GROFF groff REQUIRED)
  set(_manual ${_docs}/kelvarin-cli.txt)
  add_custom_command(OUTPUT ${_manual}
    COMMAND ${CMAKE_COMMAND} -DMAKE_PAGE=${PROJECT_SOURCE_DIR}/cli/man/make-man-page.cmake
            -DPYTHON=${Python3_EXECUTABLE} -DGROFF=${GROFF} -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
            -DPROGRAM=$<TARGET_FILE:kelvarin-cli>
            -DINCLUDE=${PROJECT_SOURCE_DIR}/cli/man/kelvarin-cli.h2m
            -DWORK=${PROJECT_BINARY_DIR}/windows-manual -DOUTPUT=${_manual}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows/make-manual-text.cmake
    DEPENDS kelvarin-cli cli/man/kelvarin-cli.h2m cli/man/make-man-page.cmake
            cmake/windows/make-manual-text.cmake
    COMMENT "Writing the manual kelvarin-cli.txt" VERBATIM)
  add_custom_target(kelvarin-cli-manual ALL DEPENDS ${_manual})
  install(FILES ${_docs}/README.txt ${_docs}/LICENSE.txt ${_manual} DESTINATION .
          COMPONENT programs)
else()
  # Where Debian keeps each package's license and documents: the license as a machine-readable
  # copyright file, its holders and text taken from LICENSE.
  file(READ LICENSE _license)
  if(NOT _license MATCHES "\nCopyright \\(c\\) [^\n]+\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: no license text after the line \"Copyright (c) ...\"")
  endif()
  set(_copyright_holders "${KELVARIN_COPYRIGHT_HOLDERS}")
  # Each line of the text indented by one blank, an empty line as " .".
  string(REGEX REPLACE "\n\n" "\n.\n" _license_body "${CMAKE_MATCH_1}")
  string(REPLACE "\n" "\n " _license_body " ${_license_body}")
  configure_file(cmake/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
  set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc)
  install(FILES README.md DESTINATION ${_doc}/${KELVARIN_PROGRAMS_PACKAGE} COMPONENT programs)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
          DESTINATION ${_doc}/${KELVARIN_PROGRAMS_PACKAGE} COMPONENT programs)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
          DESTINATION ${_doc}/${KELVARIN_DEVELOPMENT_PACKAGE} COMPONENT development)
endif()
