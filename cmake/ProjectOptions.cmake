# Compiler settings for the project's own targets (not for GoogleTest built from source).
add_library(kelvarin_options INTERFACE)
target_compile_options(kelvarin_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror)

# Hardening as Debian builds its packages: checked buffer functions, and relocations resolved at
# start-up into read-only memory. The checks end a program that would overrun a buffer and change
# no result. The sanitizers check buffers themselves, so their builds go without the fortified
# functions; an unoptimised build has none.
if(NOT WIN32)
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_compile_options(kelvarin_options INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  endif()
  target_link_options(kelvarin_options INTERFACE -Wl,-z,relro,-z,now)
endif()

# kelvarin_static_runtime(TARGET): the C++ run-time and libgcc linked into the program, so that it
# starts without the dynamic loader's binding of libstdc++'s symbols; the C library stays shared.
# The Windows build links everything statically already; the sanitizers' run-time needs the
# shared C++ run-time.
set(KELVARIN_STATIC_RUNTIME OFF)
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(KELVARIN_STATIC_RUNTIME ON)
endif()
function(kelvarin_static_runtime target)
  if(KELVARIN_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc
                        -Wl,-z,pack-relative-relocs)
  endif()
endfunction()
