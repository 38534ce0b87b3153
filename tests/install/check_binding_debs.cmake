# Makes the Debian packages with cpack and checks those of the shared library and the Python
# package: lintian, their metadata and maintainer scripts, their files, the library's SONAME, the
# module imported from the unpacked tree by the interpreter it was built for, and its compiled
# files removed as the package's prerm removes them.
# -DCPACK=... -DKELVARIN_BUILD=... -DWORK=... -DVERSION=... -DPYTHON=... -DLIBRARY_PACKAGE=...
# -DLIBDIR=... -DMAINTAINER=... (the build's, or empty)
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

make_debian_packages()
file(GLOB library_deb ${WORK}/${LIBRARY_PACKAGE}_${VERSION}_*.deb)
file(GLOB python_deb ${WORK}/python3-kelvarin_${VERSION}_*.deb)
if(NOT library_deb OR NOT python_deb)
  message(FATAL_ERROR "cpack made no ${LIBRARY_PACKAGE} and python3-kelvarin ${VERSION} in ${WORK}")
endif()

# lintian, pedantic tags too, as for the other packages; its errors and warnings fail the test.
execute_process(COMMAND lintian --pedantic --display-info --fail-on error,warning ${library_deb}
                ${python_deb} RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE tags)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian: ${status}\n${tags}")
endif()
message(STATUS "lintian:\n${tags}")

# ldconfig by the trigger alone; the modules compiled on installation and removed before them.
set(control ${WORK}/control)
file(MAKE_DIRECTORY ${control})
run(dpkg-deb --control ${library_deb} ${control}/library)
file(READ ${control}/library/triggers triggers)
expect_match("${triggers}" "^activate-noawait ldconfig\n$" "${LIBRARY_PACKAGE}'s triggers")
foreach(script postinst postrm)
  if(EXISTS ${control}/library/${script})
    message(FATAL_ERROR "${LIBRARY_PACKAGE} has a ${script}")
  endif()
endforeach()
run(dpkg-deb --control ${python_deb} ${control}/python)
file(READ ${control}/python/postinst postinst)
expect_match("${postinst}" "\n\tpy3compile -p python3-kelvarin\n" "python3-kelvarin's postinst")
file(READ ${control}/python/prerm prerm)
expect_match("${prerm}" "\n\tpy3clean -p python3-kelvarin\n" "python3-kelvarin's prerm")
run(dpkg-deb --contents ${python_deb})
if(out MATCHES "(__pycache__|\\.pyc)")
  message(FATAL_ERROR "python3-kelvarin ships compiled files:\n${out}")
endif()

run(dpkg-deb --field ${library_deb})
foreach(field "Package: ${LIBRARY_PACKAGE}" "Section: libs" "Depends: [^\n]*libc6")
  expect_match("${out}" "(^|\n)${field}" "${LIBRARY_PACKAGE}'s control")
endforeach()
run(dpkg-deb --field ${python_deb})
foreach(field "Package: python3-kelvarin" "Section: python"
        "Depends: python3 \\(>= [0-9.]+~\\), python3 \\(<< [0-9.]+\\), python3-numpy")
  expect_match("${out}" "(^|\n)${field}" "python3-kelvarin's control")
endforeach()

set(root ${WORK}/root)
run(dpkg -x ${library_deb} ${root})
run(dpkg -x ${python_deb} ${root})
file(GLOB library ${root}/usr/${LIBDIR}/libkelvarin.so.*.*)
run(objdump -p ${library})
expect_match("${out}" "\n +SONAME +libkelvarin\\.so\\.[0-9]+\n" "the library's dynamic section")
foreach(file kelvarin/__init__.py kelvarin/__init__.pyi kelvarin/dask.py kelvarin/dask.pyi
             kelvarin/py.typed)
  if(NOT EXISTS ${root}/usr/lib/python3/dist-packages/${file})
    message(FATAL_ERROR "python3-kelvarin has no ${file}")
  endif()
endforeach()
set(ENV{PYTHONPATH} ${root}/usr/lib/python3/dist-packages)
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
# Lines, not semicolons, which a CMake list would split the argument at.
run(${PYTHON} -c "import kelvarin\nprint(kelvarin.__file__)\nprint(kelvarin.convert('-118.625')['hfp_short'])")
expect_match("${out}" "^${root}/usr/lib/python3/dist-packages/kelvarin/__init__.py\nC276 A000\n$"
             "the unpacked module")

# What the maintainer scripts do to the package's folder: compiled files made, then none left.
set(package ${root}/usr/lib/python3/dist-packages/kelvarin)
run(py3compile ${package})
file(GLOB_RECURSE compiled ${package}/__pycache__/*.pyc)
if(NOT compiled)
  message(FATAL_ERROR "py3compile made no compiled file in ${package}")
endif()
run(py3clean ${package})
file(GLOB_RECURSE left LIST_DIRECTORIES true ${package}/__pycache__ ${package}/*.pyc)
if(left)
  message(FATAL_ERROR "py3clean left ${left}")
endif()
