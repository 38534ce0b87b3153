// CWnd: a window handle with message dispatch through the class's message map, data exchange and
// the few window operations the dialogs use.
#pragma once

#include <windows.h>

#include "message_map.h"

class CDataExchange;
class CMenu;

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  // TRUE: every DDX_ call of DoDataExchange copies control to member; FALSE: member to control.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // The platform's default processing of the message being handled.
  LRESULT Default();

  // The window menu as a CMenu; null when the window has none.
  CMenu* GetSystemMenu(BOOL bRevert) const;

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL IsIconic() const;
  void GetClientRect(LPRECT lpRect) const;

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);

  // Runs a message through the class's map chain; plain commands that no entry takes are
  // offered to the application's map. False when nobody took it.
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // What Default() runs: the processing the window would give a message without this class.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const CurrentMessage* m_pCurrentMsg = nullptr;
};
