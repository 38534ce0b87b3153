// Starting Kelvarin.exe, finding its windows and sending them what a mouse and keyboard would.
#include "kelvarin_process.h"

#include <psapi.h>

#include <vector>

#include "kelvarin_resources.h"
#include "utf8_text.h"

namespace dialog_test {
namespace {

// The constructor applies this twice, to the idle wait and then to the search for the dialog, so a
// start that fails may take about 60 seconds to be reported.
constexpr DWORD kStartTimeout = 30000;  // the first start of Wine in a new prefix is slow
constexpr DWORD kPoll = 10;

// The condition is tested before the clock, so it runs at least once even with a time of 0, and
// once more after the last sleep. With 25 ms and a quick condition the tests fall at about 0, 10,
// 20 and 30 ms.
bool WaitUntil(DWORD milliseconds, auto condition) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPoll);
  }
}

// The lParam of a key message: repeat count 1, the key's scan code, and for the release the
// previous-state and transition bits.
LPARAM KeyLParam(UINT virtualKey, bool release) {
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // The scan code goes in from bit 16 up: for scan code 0x1C the press gives 0x001C0001 and the
  // release 0xC01C0001.
  LPARAM value = 1 | static_cast<LPARAM>(scan) << 16;
  if (release) value |= static_cast<LPARAM>(0xC0000000u);
  return value;
}

}  // namespace

KelvarinProcess::KelvarinProcess(const std::wstring& program) {
  // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
  // line, so it gets this local, writable string.
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info_)) {
    error_ = "CreateProcess failed for " + Narrow(program) + " with error " +
             std::to_string(GetLastError());
    // A null hProcess is how Running() and the destructor know that no process was started.
    info_ = {};
    return;
  }
  WaitForInputIdle(info_.hProcess, kStartTimeout);
  // An idle process need not have shown its window yet, so the window itself is awaited. Testing
  // Running() too ends the wait early when the program exits at once.
  WaitUntil(kStartTimeout, [&] {
    dialog_ = FindTopLevel(kConvertCaption);
    return dialog_ != nullptr || !Running();
  });
  if (dialog_ == nullptr) error_ = "no window captioned 実数値　１６進変換 appeared";
}

KelvarinProcess::~KelvarinProcess() {
  if (info_.hProcess == nullptr) return;
  if (Running()) {
    // An About box left open would swallow the click; close it first.
    if (HWND about = FindTopLevel(kAboutCaption)) PostMessageW(about, WM_COMMAND, IDCANCEL, 0);
    if (dialog_ != nullptr && IsWindow(dialog_)) {
      // Posted rather than sent, so a dialog that no longer answers cannot block the destructor.
      // It queues behind the cancel posted to the About box.
      PostMessageW(Item(kIdClose), BM_CLICK, 0, 0);
    }
    if (WaitForSingleObject(info_.hProcess, 5000) != WAIT_OBJECT_0) {
      TerminateProcess(info_.hProcess, 1);
      // TerminateProcess only starts the ending of a process; this waits until it is really gone.
      WaitForSingleObject(info_.hProcess, 5000);
    }
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

HWND KelvarinProcess::FindTopLevel(const wchar_t* caption) const {
  // Another Kelvarin may be open on the same desktop: only this process's window counts.
  for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, caption); window != nullptr;
       window = FindWindowExW(nullptr, window, nullptr, caption)) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Hidden windows do not count, so the constructor and WaitForAboutBox get a window only once
    // it is shown.
    if (processId == info_.dwProcessId && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

void KelvarinProcess::Click(int id) const {
  SendMessageW(Item(id), BM_CLICK, 0, 0);
}

bool KelvarinProcess::Checked(int id) const {
  return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void KelvarinProcess::SetText(int id, const std::wstring& text) const {
  // The system carries the string of a WM_SETTEXT across to the other process, so a pointer from
  // this one will do. The text is replaced in one step, without the WM_CHAR messages that Type
  // sends.
  SendMessageW(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void KelvarinProcess::Type(int id, const std::wstring& text) const {
  HWND edit = Item(id);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  // With no character to replace the selection, a backspace has to delete it.
  if (text.empty()) SendMessageW(edit, WM_CHAR, VK_BACK, KeyLParam(VK_BACK, false));
  for (wchar_t c : text) SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
}

std::wstring KelvarinProcess::WindowText(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // One place more than the length, for the terminating null; WM_GETTEXT returns the count without
  // it. Three characters need a buffer of 4 and give a copied count of 3.
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
  const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                   reinterpret_cast<LPARAM>(text.data()));
  return std::wstring(text.data(), static_cast<std::size_t>(copied));
}

HWND KelvarinProcess::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetFocus would see only the calling thread's focus, so the dialog's thread is asked by its
  // identifier.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void KelvarinProcess::PressKey(UINT virtualKey) const {
  HWND target = Focus();
  if (target == nullptr) target = dialog_;
  // Posted, so that the key passes through the dialog's own message loop, where Tab, Enter and
  // Escape get their dialog meaning. The call returns before the key is handled: wait for its
  // effect or call Settle.
  PostMessageW(target, WM_KEYDOWN, virtualKey, KeyLParam(virtualKey, false));
  PostMessageW(target, WM_KEYUP, virtualKey, KeyLParam(virtualKey, true));
}

void KelvarinProcess::PressAltKey(UINT virtualKey) const {
  // Bit 29 of a key message says that Alt is down. The release carries it too, since Alt is still
  // held when the key goes up.
  constexpr LPARAM kAltDown = 1 << 29;
  HWND target = Focus();
  if (target == nullptr) target = dialog_;
  PostMessageW(target, WM_SYSKEYDOWN, virtualKey, KeyLParam(virtualKey, false) | kAltDown);
  PostMessageW(target, WM_SYSKEYUP, virtualKey, KeyLParam(virtualKey, true) | kAltDown);
}

void KelvarinProcess::Settle() const {
  // Posted messages are handled in order: once a posted change of the decimal box's typing limit
  // shows, all that was posted before it has been handled. The box is read-only, so the limit
  // never matters to it.
  const auto limit = static_cast<LRESULT>(1000000 + ++settleCount_ % 1000);
  HWND box = Item(IDC_OUT_DECIMAL);
  PostMessageW(box, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
  // Sent messages overtake posted ones, so a single query could be answered before the posted
  // change is handled; hence the polling.
  WaitUntil(10000, [&] { return SendMessageW(box, EM_GETLIMITTEXT, 0, 0) == limit; });
}

bool KelvarinProcess::WaitForFocus(HWND expected, DWORD milliseconds) const {
  return WaitUntil(milliseconds, [&] { return Focus() == expected; });
}

bool KelvarinProcess::WaitForText(int id, const std::wstring& expected, DWORD milliseconds) const {
  return WaitUntil(milliseconds, [&] { return Text(id) == expected; });
}

bool KelvarinProcess::Responsive(DWORD milliseconds) const {
  // WM_NULL does nothing in the dialog, so this tests only that its thread takes messages. The
  // answer is in the return value of the call, not in result.
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result) != 0;
}

HWND KelvarinProcess::WaitForAboutBox(DWORD milliseconds) const {
  HWND about = nullptr;
  // The last search sets about, so it is still null when the time runs out.
  WaitUntil(milliseconds, [&] { return (about = FindTopLevel(kAboutCaption)) != nullptr; });
  return about;
}

bool KelvarinProcess::WaitForWindowGone(HWND window, DWORD milliseconds) const {
  return WaitUntil(milliseconds, [&] { return !IsWindow(window); });
}

bool KelvarinProcess::WaitForExit(DWORD milliseconds, DWORD* exitCode) const {
  // On false, exitCode is left unwritten.
  if (WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(info_.hProcess, exitCode);
  return true;
}

bool KelvarinProcess::Running() const {
  return info_.hProcess != nullptr && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

MemoryFigures KelvarinProcess::Memory() const {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  MemoryFigures figures;
  if (!K32GetProcessMemoryInfo(
          info_.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
    // The figures are still zero and valid is false here, so callers must test valid before they
    // compare.
    return figures;
  }
  figures.workingSet = counters.WorkingSetSize;
  figures.privateBytes =
      counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  figures.valid = true;
  return figures;
}

}  // namespace dialog_test
