# The libraries that other projects link: kelvarin_engine and kelvarin_convert, as
# Kelvarin::engine and Kelvarin::convert both in this tree (add_subdirectory) and installed
# (find_package(Kelvarin)). Their public headers are included as <kelvarin/NAME.h> by other
# projects and by this project's own sources alike. What the
# libraries link privately (the warnings, fast_float) is linked as $<BUILD_INTERFACE:...>: it is
# this build's own, and the installed package does not name it.
# Libraries go to the multiarch folder (lib/x86_64-linux-gnu) wherever the compiler names one, as
# GNUInstallDirs chooses for the prefix /usr only: the packages' prefix is set at packaging time,
# after the folders are chosen.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries")
endif()
include(GNUInstallDirs)

# The public headers live in include/kelvarin/ of the source tree, as they are installed.
set(KELVARIN_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/include)

# kelvarin_public_library(TARGET NAME HEADER...): TARGET, a static library of the current
# folder, becomes Kelvarin::NAME with the given headers of include/kelvarin/ as its public ones.
# Position-independent code lets a shared library or a Python module link it.
function(kelvarin_public_library target name)
  add_library(Kelvarin::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} POSITION_INDEPENDENT_CODE ON)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}> $<BUILD_INTERFACE:${KELVARIN_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  foreach(header IN LISTS ARGN)
    install(FILES ${KELVARIN_INCLUDE_DIR}/kelvarin/${header}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvarin COMPONENT development)
  endforeach()
  install(TARGETS ${target} EXPORT KelvarinTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  # Link-time optimisation writes objects that only the same compiler's LTO can link; the
  # machine code beside them serves every other program that links the library.
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -ffat-lto-objects)
  endif()
endfunction()
