# Makes the Debian packages with cpack and checks those of the shared library and the Python
# package: their metadata, their files, the library's SONAME, and the module imported from the
# unpacked tree by the interpreter it was built for.
# -DCPACK=... -DKELVARIN_BUILD=... -DWORK=... -DVERSION=... -DPYTHON=... -DLIBRARY_PACKAGE=...
# -DLIBDIR=... -DMAINTAINER=... (the build's, or empty)
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

make_debian_packages()
file(GLOB library_deb ${WORK}/${LIBRARY_PACKAGE}_${VERSION}_*.deb)
file(GLOB python_deb ${WORK}/python3-kelvarin_${VERSION}_*.deb)
if(NOT library_deb OR NOT python_deb)
  message(FATAL_ERROR "cpack made no ${LIBRARY_PACKAGE} and python3-kelvarin ${VERSION} in ${WORK}")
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
