# Configures, builds and runs the consumer project against Kelvarin: MODE installed installs the
# build tree into a prefix of its own and finds it there, MODE source adds the source tree; MODE
# pkg-config installs it too and compiles the consumer with the compiler alone, with the flags
# of `pkg-config --cflags --libs kelvarin`.
# -DMODE=installed|source|pkg-config -DKELVARIN_BUILD=... -DKELVARIN_SOURCE=... -DWORK=...
# -DGENERATOR=... -DCOMPILER=... -DBUILD_TYPE=... -DCXX_FLAGS=... -DLINKER_FLAGS=... -DLIBDIR=...
# [-DTOOLCHAIN=... -DEMULATOR=... -DSUFFIX=.exe]: the consumer is built as the build that runs
# the test is (the sanitizers' libraries, for one).
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

file(REMOVE_RECURSE ${WORK})
if(MODE STREQUAL "pkg-config")
  set(prefix ${WORK}/prefix)
  run(${CMAKE_COMMAND} --install ${KELVARIN_BUILD} --prefix ${prefix})
  # Only the installed tree's .pc file, none of the system's.
  set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
  run(pkg-config --cflags --libs kelvarin)
  separate_arguments(kelvarin_flags UNIX_COMMAND "${out}")
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} -fno-lto")
  separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
  set(program ${WORK}/consumer${SUFFIX})
  run(${COMPILER} -std=c++20 -O2 ${cxx_flags} ${CMAKE_CURRENT_LIST_DIR}/consumer/consumer.cpp
      -o ${program} ${kelvarin_flags} ${linker_flags})
  run(${EMULATOR} ${program})
  message(STATUS "${out}")
  return()
endif()

set(configure -S ${CMAKE_CURRENT_LIST_DIR}/consumer -B ${WORK}/build -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${COMPILER}
    -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS})
set(cxx_flags ${CXX_FLAGS})
if(TOOLCHAIN)
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()

if(MODE STREQUAL "installed")
  set(prefix ${WORK}/prefix)
  run(${CMAKE_COMMAND} --install ${KELVARIN_BUILD} --prefix ${prefix})
  if(TOOLCHAIN)
    # A cross build looks for packages under its target's root only.
    list(APPEND configure -DKelvarin_DIR=${prefix}/${LIBDIR}/cmake/Kelvarin)
  else()
    list(APPEND configure -DCMAKE_PREFIX_PATH=${prefix})
  endif()
  # Linked without link-time optimisation: the installed libraries must hold machine code.
  string(APPEND cxx_flags " -fno-lto")
elseif(MODE STREQUAL "source")
  list(APPEND configure -DKELVARIN_SOURCE_DIR=${KELVARIN_SOURCE})
else()
  message(FATAL_ERROR "MODE is installed or source, not '${MODE}'")
endif()

run(${CMAKE_COMMAND} ${configure} "-DCMAKE_CXX_FLAGS=${cxx_flags}")
run(${CMAKE_COMMAND} --build ${WORK}/build --parallel 4)
run(${EMULATOR} ${WORK}/build/consumer${SUFFIX})
message(STATUS "${out}")
