# find_package(Kelvarin): the static libraries Kelvarin::engine (the working value and the array
# conversions) and Kelvarin::convert (the conversion command), headers as <kelvarin/NAME.h>.
# The engine's parallel recoding starts threads.
include(CMakeFindDependencyMacro)
find_dependency(Threads)
include("${CMAKE_CURRENT_LIST_DIR}/KelvarinTargets.cmake")
