# The project version of the top CMakeLists.txt, the only copy, and LICENSE's copyright notice, as
# a generated header for the programs and the resource scripts: targets link kelvarin_version to include kelvarin_version.h.
foreach(_part MAJOR MINOR PATCH TWEAK)
  if(NOT PROJECT_VERSION_${_part} MATCHES "^[0-9]+$")
    message(FATAL_ERROR "The project version needs four numbers, as the version resource does: "
                        "${PROJECT_VERSION}")
  endif()
endforeach()

# The copyright notice as LICENSE states it, for the resources and the packages.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
if(NOT _license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE: no line \"Copyright (c) YEAR HOLDERS\"")
endif()
set(KELVARIN_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")

set(KELVARIN_VERSION_HEADER ${PROJECT_BINARY_DIR}/generated/kelvarin_version.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kelvarin_version.h.in ${KELVARIN_VERSION_HEADER} @ONLY)
add_library(kelvarin_version INTERFACE)
target_include_directories(kelvarin_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
