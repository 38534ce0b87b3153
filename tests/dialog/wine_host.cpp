// Wine detection, display check, path mapping and the common main of the dialog tests.
#include "wine_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "utf8_text.h"

namespace dialog_test {
namespace {

std::wstring g_kelvarinPath;
StressCounts g_stressCounts;

FARPROC WineExport(const char* name) {
  // Wine's own exports; a real Windows has neither.
  for (const wchar_t* module : {L"ntdll.dll", L"kernel32.dll"}) {
    if (HMODULE handle = GetModuleHandleW(module)) {
      if (FARPROC proc = GetProcAddress(handle, name)) return proc;
    }
  }
  return nullptr;
}

// One argument of a command line, as it is split again: quotes escaped, and the backslashes before
// a quote, or before the closing one, doubled.
std::wstring QuotedArgument(const std::wstring& text) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, L'\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring BesideThisProgram(const wchar_t* name) {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      std::wstring self(path.data(), length);
      return self.substr(0, self.find_last_of(L"\\/") + 1) + name;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

bool RunningUnderWine() {
  return WineExport("wine_get_version") != nullptr;
}

bool DisplayAvailable() {
  if (!RunningUnderWine()) return true;
  wchar_t value[256];
  const DWORD length = GetEnvironmentVariableW(L"DISPLAY", value, 256);
  return length > 0 && length < 256;
}

std::wstring WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return Widen(path);
  using DosName = WCHAR*(CDECL*)(const char*);
  if (auto convert = reinterpret_cast<DosName>(
          reinterpret_cast<void*>(WineExport("wine_get_dos_file_name")))) {
    if (WCHAR* dos = convert(path.c_str())) {
      std::wstring result(dos);
      HeapFree(GetProcessHeap(), 0, dos);
      return result;
    }
  }
  return Widen(path);
}

void SetKelvarinPath(const std::wstring& path) {
  g_kelvarinPath = path;
}
const std::wstring& KelvarinPath() {
  return g_kelvarinPath;
}

void SetStressCounts(const StressCounts& counts) {
  g_stressCounts = counts;
}
const StressCounts& GetStressCounts() {
  return g_stressCounts;
}

int RunHostShell(const std::string& command, std::string& output) {
  // Wine starts a Unix program without a process handle to wait on, so the shell reports back
  // through files that both sides can name (Wine maps the host's / to a drive). The status file
  // appears whole, by a rename, once the command has ended.
  static unsigned runs = 0;
  const std::string scratch =
      "/tmp/kelvarin-shell-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
  const std::string out = scratch + ".out", status = scratch + ".status";
  const std::string script = "(" + command + ") >'" + out + "'; echo $? >'" + status +
                             ".part'; mv '" + status + ".part' '" + status + "'";
  std::wstring line = L"/bin/sh -c " + QuotedArgument(Widen(script));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    return -1;
  }
  if (info.hThread != nullptr) CloseHandle(info.hThread);
  if (info.hProcess != nullptr) CloseHandle(info.hProcess);
  std::string text;
  for (const ULONGLONG deadline = GetTickCount64() + 60000;
       (text = ReadWholeFile(status)).empty() && GetTickCount64() < deadline;) {
    Sleep(20);
  }
  output = ReadWholeFile(out);
  DeleteFileW(WindowsPath(out).c_str());
  DeleteFileW(WindowsPath(status).c_str());
  return text.empty() ? -1 : std::atoi(text.c_str());
}

int RunHostShell(const std::string& command) {
  std::string output;
  return RunHostShell(command, output);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(std::filesystem::path(WindowsPath(path)), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunDialogTests(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::wstring kelvarin = BesideThisProgram(L"Kelvarin.exe");
  if (const char* fromEnvironment = std::getenv("KELVARIN_EXE")) {
    kelvarin = WindowsPath(fromEnvironment);
  }
  StressCounts stress;
  // The value of --name=VALUE in argument, or null when the argument is another.
  auto value = [](const char* argument, const char* option) -> const char* {
    const std::size_t length = std::strlen(option);
    return std::strncmp(argument, option, length) == 0 ? argument + length : nullptr;
  };
  // A count of at least one, whole; else -1.
  auto count = [](const char* text) {
    char* end = nullptr;
    const long whole = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && whole >= 1 && whole <= 1000000 ? static_cast<int>(whole)
                                                                           : -1;
  };
  for (int i = 1; i < argc; ++i) {
    if (const char* path = value(argv[i], "--kelvarin=")) {
      kelvarin = WindowsPath(path);
    } else if (const char* conversions = value(argv[i], "--stress-conversions=")) {
      stress.conversions = count(conversions);
    } else if (const char* boxes = value(argv[i], "--stress-about-boxes=")) {
      stress.aboutBoxes = count(boxes);
    } else if (const char* length = value(argv[i], "--stress-input-length=")) {
      stress.inputLength = count(length);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (stress.conversions < 0 || stress.aboutBoxes < 0 || stress.inputLength < 0) {
    std::fprintf(stderr, "a stress count is a whole number from 1 to 1000000\n");
    return 2;
  }
  SetKelvarinPath(kelvarin);
  SetStressCounts(stress);
  if (!DisplayAvailable()) {
    std::printf("No X display (DISPLAY is not set): the dialog tests are skipped.\n");
    return kSkipStatus;
  }
  return RUN_ALL_TESTS();
}

}  // namespace dialog_test
