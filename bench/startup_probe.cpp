// Start-up time of dialog programs: from CreateProcess until the main dialog is visible.
//
// Usage: startup-probe RUNS PROGRAM...  Starts each program in turn, RUNS rounds, and writes one
// line per start: the round, the program and the milliseconds. Each dialog is then closed with
// the command IDOK, which ends both Kelvarin's dialog and the minimal one.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr wchar_t kCaption[] = L"実数値　１６進変換";
constexpr DWORD kGiveUpMs = 20000;

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window)) return TRUE;
  wchar_t caption[64];
  if (GetWindowTextW(window, caption, 64) > 0 && std::wcscmp(caption, kCaption) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Returns the milliseconds until the dialog was visible, or a negative number on failure.
double TimeStart(const wchar_t* program) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  std::wstring commandLine = std::wstring(L"\"") + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  Search search{process.dwProcessId, nullptr};
  double elapsed = -1;
  for (;;) {
    EnumWindows(FindVisibleDialog, reinterpret_cast<LPARAM>(&search));
    QueryPerformanceCounter(&now);
    if (search.found != nullptr) {
      elapsed = Milliseconds(start, now, frequency);
      break;
    }
    if (Milliseconds(start, now, frequency) > kGiveUpMs) break;
    // Polling without a pause would take the processor from the program being started.
    Sleep(0);
  }
  if (search.found != nullptr)
    PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return elapsed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup-probe RUNS PROGRAM...\n");
    return 2;
  }
  const int runs = static_cast<int>(std::wcstol(argv[1], nullptr, 10));
  int status = 0;
  for (int round = 0; round < runs; ++round) {
    // Every other round starts the programs in the opposite order, so that neither always
    // follows the other.
    for (int n = 2; n < argc; ++n) {
      const int i = round % 2 == 0 ? n : argc + 1 - n;
      const double ms = TimeStart(argv[i]);
      if (ms < 0) status = 1;
      std::printf("%d\t%ls\t%.2f\n", round, argv[i], ms);
      std::fflush(stdout);
    }
  }
  return status;
}
