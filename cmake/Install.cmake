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
  # The Windows archive: the documents beside the folder of the programs.
  install(FILES README.md LICENSE DESTINATION . COMPONENT programs)
else()
  # Where Debian keeps each package's license and documents: the license as a machine-readable
  # copyright file, its holders and text taken from LICENSE.
  file(READ LICENSE _license)
  if(NOT _license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: no line \"Copyright (c) ...\" before the license's text")
  endif()
  set(_copyright_holders "${CMAKE_MATCH_1}")
  # Each line of the text indented by one blank, an empty line as " .".
  string(REGEX REPLACE "\n\n" "\n.\n" _license_body "${CMAKE_MATCH_2}")
  string(REPLACE "\n" "\n " _license_body " ${_license_body}")
  configure_file(cmake/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
  set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc)
  install(FILES README.md DESTINATION ${_doc}/${KELVARIN_PROGRAMS_PACKAGE} COMPONENT programs)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
          DESTINATION ${_doc}/${KELVARIN_PROGRAMS_PACKAGE} COMPONENT programs)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
          DESTINATION ${_doc}/${KELVARIN_DEVELOPMENT_PACKAGE} COMPONENT development)
endif()
