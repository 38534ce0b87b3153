# The project version of the top CMakeLists.txt, the only copy, as a generated header for the
# programs and the resource script: targets link kelvarin_version to include kelvarin_version.h.
foreach(_part MAJOR MINOR PATCH TWEAK)
  if(NOT PROJECT_VERSION_${_part} MATCHES "^[0-9]+$")
    message(FATAL_ERROR "The project version needs four numbers, as the version resource does: "
                        "${PROJECT_VERSION}")
  endif()
endforeach()

set(KELVARIN_VERSION_HEADER ${PROJECT_BINARY_DIR}/generated/kelvarin_version.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kelvarin_version.h.in ${KELVARIN_VERSION_HEADER} @ONLY)
add_library(kelvarin_version INTERFACE)
target_include_directories(kelvarin_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
