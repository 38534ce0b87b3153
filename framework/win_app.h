// CWinApp: the one application object, and the framework's entry routine that runs it.
#pragma once

#include <windows.h>

#include "message_map.h"

class CWnd;

// The framework's standard Help command.
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* pszAppName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  const char* m_pszAppName;  // null: the framework's default name
  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;  // the main window, while it exists

  // FALSE ends the application at once, without a message loop.
  virtual BOOL InitInstance();
  virtual int Run();
  virtual int ExitInstance();

  BOOL Enable3dControls();

  // The ID_HELP command. The program ships no help content, so there is nothing to show.
  void OnHelp();

  DECLARE_MESSAGE_MAP()
};

// The application object, or null when the process has none (a test that runs a dialog alone).
CWinApp* AfxGetApp();

// Called from WinMain with its arguments: runs InitInstance and returns the exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// The module that holds a resource: the one the application runs from.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
