# Configures, builds and runs the consumer project against Kelvarin: MODE installed installs the
# build tree into a prefix of its own and finds it there, MODE source adds the source tree.
# -DMODE=installed|source -DKELVARIN_BUILD=... -DKELVARIN_SOURCE=... -DWORK=...
# -DGENERATOR=... -DCOMPILER=... -DBUILD_TYPE=... -DCXX_FLAGS=... -DLINKER_FLAGS=...
# [-DTOOLCHAIN=... -DEMULATOR=... -DSUFFIX=.exe]: the consumer is built as the build that runs
# the test is (the sanitizers' libraries, for one).
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

file(REMOVE_RECURSE ${WORK})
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
    list(APPEND configure -DKelvarin_DIR=${prefix}/lib/cmake/Kelvarin)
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
