# run(COMMAND...): runs a command of the install tests, stops the test with its output when it
# fails, and leaves its standard output in `out`.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}: ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# expect_match(TEXT REGEX WHAT): stops the test unless TEXT matches REGEX.
function(expect_match text regex what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what} does not match '${regex}':\n${text}")
  endif()
endfunction()

# make_debian_packages(): cpack's Debian packages of the build KELVARIN_BUILD into WORK, with the
# build's maintainer MAINTAINER or, for a build configured without one (which makes no package),
# one of the test's own, left in MAINTAINER for the checks.
macro(make_debian_packages)
  if(NOT MAINTAINER)
    set(MAINTAINER "Kelvarin package test <package-test@kelvarin.invalid>")
  endif()
  file(REMOVE_RECURSE ${WORK})
  run(${CPACK} -G DEB -B ${WORK} --config ${KELVARIN_BUILD}/CPackConfig.cmake
      -D "CPACK_DEBIAN_PACKAGE_MAINTAINER=${MAINTAINER}")
endmacro()
