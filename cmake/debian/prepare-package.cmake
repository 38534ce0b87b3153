# Run by cpack on the staged tree of the Debian packages, as Debian's helpers treat a package's
# files: programs, shared objects and static libraries stripped of symbols and sections that only a debugger or
# the compiler's link-time optimisation reads (the libraries keep their machine code), man pages
# compressed, and each package's changelog written beside its copyright file.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}: ${status}")
  endif()
endfunction()

file(GLOB_RECURSE programs LIST_DIRECTORIES false ${root}/*/usr/bin/*)
foreach(program IN LISTS programs)
  run(${CPACK_KELVARIN_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded
      ${program})
endforeach()
# Shared libraries and the Python module, as dh_strip strips them; the links to them left alone.
file(GLOB_RECURSE shared LIST_DIRECTORIES false ${root}/*.so ${root}/*.so.*)
foreach(object IN LISTS shared)
  if(NOT IS_SYMLINK ${object})
    run(${CPACK_KELVARIN_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded
        ${object})
  endif()
endforeach()
file(GLOB_RECURSE archives LIST_DIRECTORIES false ${root}/*.a)
foreach(archive IN LISTS archives)
  run(${CPACK_KELVARIN_STRIP} --strip-debug --remove-section=.comment --remove-section=.note
      --enable-deterministic-archives "--remove-section=.gnu.lto_*"
      "--remove-section=.gnu.debuglto_*" -N __gnu_lto_slim -N __gnu_lto_v1 ${archive})
endforeach()

# -n: no name or time stamp in the compressed file, so that the package is reproducible.
file(GLOB_RECURSE pages LIST_DIRECTORIES false ${root}/*/usr/share/man/man[1-9]/*.[1-9])
foreach(page IN LISTS pages)
  run(gzip -9nf ${page})
endforeach()

file(GLOB copyrights LIST_DIRECTORIES false ${root}/*/usr/share/doc/*/copyright)
foreach(copyright IN LISTS copyrights)
  get_filename_component(doc ${copyright} DIRECTORY)
  configure_file(${CPACK_KELVARIN_CHANGELOG} ${doc}/changelog @ONLY)
  run(gzip -9nf ${doc}/changelog)
endforeach()
