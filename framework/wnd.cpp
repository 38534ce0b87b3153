// Window operations, message dispatch and data exchange.
#include "wnd.h"

#include "data_exchange.h"
#include "menu.h"
#include "win_app.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  // The virtual call reaches the derived class's exchange; dx tells it the direction.
  DoDataExchange(&dx);
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::Default() {
  // Outside OnWndMsg no message is current, and the answer is 0.
  if (!m_pCurrentMsg) return 0;
  return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  // With bRevert TRUE the platform resets the window menu and returns null, so the wrapper is null
  // too.
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::IsIconic() const {
  return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
  ::GetClientRect(m_hWnd, lpRect);
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Handlers may run nested messages (a modal box, a move loop), so the outer one is restored.
  const CurrentMessage current{message, wParam, lParam};
  const CurrentMessage* outer = m_pCurrentMsg;
  // Default reads this pointer, and current lives in this stack frame, so the pointer must not
  // outlast the call.
  m_pCurrentMsg = &current;
  bool handled = Dispatch(message, wParam, lParam, result);
  // Code 0 is a menu item or button click; a control notification such as EN_CHANGE (0x0300) stays
  // with the window.
  if (!handled && message == WM_COMMAND && HIWORD(wParam) == 0) {
    if (CWinApp* app = AfxGetApp()) handled = app->Dispatch(message, wParam, lParam, result);
  }
  m_pCurrentMsg = outer;
  return handled;
}
