/*
 * On Windows this parses the process's own wide command line and ignores its parameters unless
 * that fails; elsewhere it copies `argv`.
 */
#include <kelvarin/command_arguments.h>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "wide_names.h"
#endif

namespace kelvarin {

std::vector<std::string> CommandArguments(int argc, const char* const* argv) {
#ifdef _WIN32
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(detail::Utf8(wide[i]));
    // The array and its strings are one allocation, so one call frees both.
    LocalFree(wide);
    return arguments;
  }
#endif
  return {argv, argv + argc};
}

}  // namespace kelvarin
