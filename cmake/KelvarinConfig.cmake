# find_package(Kelvarin): the static libraries Kelvarin::engine (the working value and the array
# conversions), Kelvarin::convert (the conversion command), Kelvarin::stream (files, record
# layouts and the streaming recode loop) and Kelvarin::segy (SEG-Y files), headers as
# <kelvarin/NAME.h>.
include(CMakeFindDependencyMacro)
find_dependency(Threads)  # the stream library writes on a thread of its own
include("${CMAKE_CURRENT_LIST_DIR}/KelvarinTargets.cmake")
