# Third-party pieces, all from Debian's packages.

# Header-only libraries are reached through a folder of their own in the build tree, so that a
# cross build never sees the host's whole /usr/include.
function(kelvarin_host_headers target subdir probe)
  find_path(_dir ${probe} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _dir)
    message(FATAL_ERROR "${probe} not found; install the Debian package that ships it")
  endif()
  set(_link ${CMAKE_BINARY_DIR}/host-include/${target})
  file(MAKE_DIRECTORY ${_link})
  file(CREATE_LINK ${_dir}/${subdir} ${_link}/${subdir} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${_link})
  unset(_dir CACHE)
endfunction()

kelvarin_host_headers(kelvarin_cli11 CLI CLI/CLI.hpp)
kelvarin_host_headers(kelvarin_boost boost boost/multiprecision/cpp_int.hpp)
kelvarin_host_headers(kelvarin_fast_float fast_float fast_float/fast_float.h)

# GoogleTest, for the tests only: from Debian's source package, built with the cross compiler, or
# installed.
if(KELVARIN_TESTS AND CMAKE_CROSSCOMPILING)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
elseif(KELVARIN_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
