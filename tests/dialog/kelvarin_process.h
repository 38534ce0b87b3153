// A running Kelvarin.exe, worked from outside as a person works it: clicks, keys, typed text.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace dialog_test {

struct MemoryFigures {
  std::size_t workingSet = 0;
  // Private committed memory. Wine leaves PrivateUsage at 0 for another process and reports the
  // process's anonymous resident memory as PagefileUsage, so that figure is taken then.
  std::size_t privateBytes = 0;
  bool valid = false;
};

class KelvarinProcess {
 public:
  // Starts the program and waits for its main dialog; dialog() is null if that failed, and
  // error() says why.
  explicit KelvarinProcess(const std::wstring& program);
  ~KelvarinProcess();  // ends a program that still runs: Close button first, then by force
  KelvarinProcess(const KelvarinProcess&) = delete;
  KelvarinProcess& operator=(const KelvarinProcess&) = delete;

  HWND dialog() const { return dialog_; }
  const std::string& error() const { return error_; }
  HANDLE process() const { return info_.hProcess; }

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // BM_CLICK: returns once the dialog has handled the click, conversion or modal run included.
  void Click(int id) const;
  bool Checked(int id) const;
  std::wstring Text(int id) const { return WindowText(Item(id)); }
  void SetText(int id, const std::wstring& text) const;
  // Selects the whole text of an edit box and types over it, one character at a time.
  void Type(int id, const std::wstring& text) const;

  // The window that has the keyboard focus on the dialog's thread (the About box's too).
  HWND Focus() const;
  // A key pressed and released on the focused control, as the keyboard driver posts it.
  void PressKey(UINT virtualKey) const;
  // The same with Alt held down, as WM_SYSKEYDOWN and WM_SYSKEYUP.
  void PressAltKey(UINT virtualKey) const;
  // Returns once every message posted to the dialog's thread before the call has been handled.
  void Settle() const;
  bool WaitForFocus(HWND expected, DWORD milliseconds) const;
  bool WaitForText(int id, const std::wstring& expected, DWORD milliseconds) const;
  // The dialog answers a message within the time (SendMessageTimeout).
  bool Responsive(DWORD milliseconds) const;

  // The About box of this process, once it is shown, or null after the time.
  HWND WaitForAboutBox(DWORD milliseconds) const;
  bool WaitForWindowGone(HWND window, DWORD milliseconds) const;
  // Waits for the process to end; false if it still runs after the time.
  bool WaitForExit(DWORD milliseconds, DWORD* exitCode) const;
  bool Running() const;

  MemoryFigures Memory() const;

  static std::wstring WindowText(HWND window);

 private:
  HWND FindTopLevel(const wchar_t* caption) const;

  PROCESS_INFORMATION info_{};
  HWND dialog_ = nullptr;
  std::string error_;
  mutable unsigned settleCount_ = 0;
};

}  // namespace dialog_test
