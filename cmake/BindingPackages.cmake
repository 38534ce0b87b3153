# The Debian packages of the C interface's shared library (libkelvarin1, as Debian names a
# library package after its SONAME) and of the Python package (python3-kelvarin), beside
# kelvarin-cli and kelvarin-dev. Included by Packaging.cmake before CPack.
if(WIN32 OR NOT TARGET kelvarin_shared)
  return()
endif()

set(KELVARIN_PYTHON_PACKAGE python3-kelvarin)
list(APPEND CPACK_COMPONENTS_ALL library)
# The library's shlibs file, from which dpkg-shlibdeps names the package that programs linking
# it depend on.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${KELVARIN_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# ldconfig through dpkg's trigger, once for a whole run of dpkg, instead of cpack's maintainer
# scripts, which finish-package.cmake takes out.
set(_control ${PROJECT_SOURCE_DIR}/cmake/debian)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${_control}/library/triggers)
set(CPACK_KELVARIN_LIBRARY_PACKAGE ${KELVARIN_LIBRARY_PACKAGE})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${_control}/finish-package.cmake)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
    "Kelvarin's C interface: array and text conversions of binary floats
libkelvarin converts whole arrays between binary floating-point formats (IEEE
754 binary16 to binary128, bfloat16 and FP8, x87 extended, IBM System/360
hexadecimal, VAX) in either byte order, saturated or not, with counts of what
each conversion lost, and one text to its five results, for C, Fortran
(iso_c_binding), ctypes and cffi: kv_recode, kv_recode_with, kv_convert.
.
License: MIT.")
set(_doc share/doc)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${_doc}/${KELVARIN_LIBRARY_PACKAGE}
        RENAME copyright COMPONENT library)

if(TARGET kelvarin_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${KELVARIN_PYTHON_PACKAGE})
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for this interpreter's version; shlibdeps adds the C++ run-time.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${KELVARIN_PYTHON_VERSION}~), python3 (<< ${KELVARIN_PYTHON_NEXT_VERSION}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
  # No .pyc shipped: compiled on installation, and removed before the files are.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${_control}/python/postinst
      ${_control}/python/prerm)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The module has no SONAME, and nothing links it.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_GENERATE_SHLIBS OFF)
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION
      "Kelvarin's exact binary float conversions for Python, numpy and Dask
kelvarin.recode converts any buffer (bytes, numpy arrays and memmaps) between
binary floating-point formats (IEEE 754, x87 extended, IBM System/360
hexadecimal, VAX) into a numpy array, on as many threads as asked for;
kelvarin.recode_file converts files; kelvarin.convert and kelvarin.explain
convert one text; kelvarin.dask converts Dask arrays block by block, on one
machine or on a cluster.
.
License: MIT.")
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${_doc}/${KELVARIN_PYTHON_PACKAGE}
          RENAME copyright COMPONENT python)
endif()
