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

if(WIN32)
  # The Windows archive: the documents beside the folder of the programs.
  install(FILES README.md LICENSE DESTINATION . COMPONENT programs)
else()
  # Where Debian keeps each package's license and documents.
  set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc)
  install(FILES README.md DESTINATION ${_doc}/${KELVARIN_PROGRAMS_PACKAGE} COMPONENT programs)
  install(FILES LICENSE DESTINATION ${_doc}/${KELVARIN_PROGRAMS_PACKAGE} RENAME copyright
          COMPONENT programs)
  install(FILES LICENSE DESTINATION ${_doc}/${KELVARIN_DEVELOPMENT_PACKAGE} RENAME copyright
          COMPONENT development)
endif()
