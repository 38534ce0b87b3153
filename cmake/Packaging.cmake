# cpack in the build tree: natively the Debian packages kelvarin-cli (the program and its man
# page) and kelvarin-dev (headers, static libraries, the CMake package); in the Windows build one
# .zip of the programs with README.txt, LICENSE.txt and the manual of kelvarin-cli.exe.
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VENDOR "Kelvarin contributors")
# Whoever makes the Debian packages names themselves, as for Debian's own tools: by default from
# DEBFULLNAME and DEBEMAIL at configuration. Without it cpack makes no Debian package.
set(_maintainer "")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(KELVARIN_PACKAGE_MAINTAINER "${_maintainer}"
    CACHE STRING "The Maintainer field of the Debian packages: Name <address>")
if(NOT WIN32 AND NOT KELVARIN_PACKAGE_MAINTAINER)
  message(STATUS "Debian packages: set KELVARIN_PACKAGE_MAINTAINER (\"Name <address>\") to make them")
endif()
set(CPACK_PACKAGE_CONTACT ${KELVARIN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_PACKAGE_FILE_NAME Kelvarin-${PROJECT_VERSION}-win64)
  set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
  # Unpacked, one folder of the archive's name.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programs development)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Stripped, the man pages compressed and the changelog written as Debian's helpers do, in the
  # staged tree before it is packed.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/prepare-package.cmake)
  set(CPACK_KELVARIN_STRIP ${CMAKE_STRIP})
  set(CPACK_KELVARIN_CHANGELOG ${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in)
  # Each package's description begins with a summary line of its own, which the project's would
  # otherwise precede.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${KELVARIN_PROGRAMS_PACKAGE})
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
  set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
      "Real-number converter: decimal text, IEEE 754 and System/360 bit patterns
kelvarin-cli converts one real number, or one a line, between decimal text, the
IEEE 754 binary64 and binary32 bit patterns and the IBM System/360 hexadecimal
floating-point patterns, long and short, and tells what each conversion lost
(--explain). Its recode command converts whole files of numbers between these
formats in either byte order, with a summary of what the conversion did.
.
License: MIT.")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${KELVARIN_DEVELOPMENT_PACKAGE})
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
      "Kelvarin's conversion libraries for C++20 programs (static)
The working value and the array conversions between IEEE 754 binary64/binary32
and IBM System/360 hexadecimal floating point (Kelvarin::engine), and the
conversion command of decimal and hexadecimal word text (Kelvarin::convert), as
static libraries with their headers, a CMake package (find_package(Kelvarin))
and a pkg-config file (pkg-config --cflags --libs kelvarin).
.
License: MIT.")
endif()
include(cmake/BindingPackages.cmake)

include(CPack)
