# find_package(Kelvarin): the static libraries Kelvarin::engine (the working value and the array
# conversions), Kelvarin::convert (the conversion command), Kelvarin::stream (files, record
# layouts and the streaming recode loop) and Kelvarin::segy (SEG-Y files), headers as
# <kelvarin/NAME.h>.
include(CMakeFindDependencyMacro)
# The engine recodes in threads when asked, the stream library writes on a thread of its own.
find_dependency(Threads)
include("${CMAKE_CURRENT_LIST_DIR}/KelvarinTargets.cmake")
