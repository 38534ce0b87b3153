// What the dialog tests need to know about the machine they run on: Wine, its display, paths.
#pragma once

#include <string>

namespace dialog_test {

// The exit status that tells ctest a test was skipped.
constexpr int kSkipStatus = 77;

bool RunningUnderWine();

// Under Wine a window needs an X display; on Windows there always is a desktop.
bool DisplayAvailable();

// A Unix path (as CMake passes it) as the Windows path Wine maps it to; other paths unchanged.
std::wstring WindowsPath(const std::string& path);

// The program under test: set by main from --kelvarin=PATH or KELVARIN_EXE, else Kelvarin.exe
// beside the test program.
void SetKelvarinPath(const std::wstring& path);
const std::wstring& KelvarinPath();

// How long the stress cases run: set by main from --stress-conversions=N, --stress-about-boxes=N
// and --stress-input-length=N, else the full 1,000 conversions, 100 About boxes and inputs of
// 100,000 characters.
struct StressCounts {
  int conversions = 1000;
  int aboutBoxes = 100;
  int inputLength = 100000;
};
void SetStressCounts(const StressCounts& counts);
const StressCounts& GetStressCounts();

// Runs a command line with the host's /bin/sh (Wine starts Unix programs directly), waits for it
// and returns its exit status, or -1 when it could not be started or did not end within a minute.
int RunHostShell(const std::string& command);
// The same, keeping what the command wrote to its standard output.
int RunHostShell(const std::string& command, std::string& output);

// The bytes of a file, at a Unix or Windows path; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Runs the test program's GoogleTest cases, or skips them all when there is no display.
int RunDialogTests(int argc, char** argv);

}  // namespace dialog_test
