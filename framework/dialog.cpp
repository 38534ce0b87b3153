// Modal dialogs: the dialog procedure that forwards every message to the CDialog object.
#include "dialog.h"

#include "win_app.h"

namespace {

// The innermost dialog running on this thread (outer ones wait in their DoModal): the owner of a
// dialog that has no parent and no main window to go to.
thread_local CDialog* tl_innermost = nullptr;

// Messages whose answer a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  switch (message) {
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_VKEYTOITEM:
      return true;
    default:
      return false;
  }
}

// A box that another window owns opens centred over it; an unowned one stays where the platform
// puts it.
void CentreOverOwner(HWND hWnd) {
  HWND owner = ::GetWindow(hWnd, GW_OWNER);
  RECT box;
  RECT over;
  if (!owner || !::GetWindowRect(hWnd, &box) || !::GetWindowRect(owner, &over)) return;
  const int x = over.left + ((over.right - over.left) - (box.right - box.left)) / 2;
  const int y = over.top + ((over.bottom - over.top) - (box.bottom - box.top)) / 2;
  ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
  CWinApp* app = AfxGetApp();
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!owner && app && app->m_pMainWnd && app->m_pMainWnd != this) {
    owner = app->m_pMainWnd->m_hWnd;
  }
  if (!owner && tl_innermost) owner = tl_innermost->m_hWnd;

  CDialog* outer = tl_innermost;
  tl_innermost = this;
  LPCSTR name = MAKEINTRESOURCEA(m_nIDTemplate);
  const INT_PTR result = ::DialogBoxParamA(AfxFindResourceHandle(name, RT_DIALOG), name, owner,
                                           DialogProc, reinterpret_cast<LPARAM>(this));
  tl_innermost = outer;
  m_hWnd = nullptr;
  // The main window is named only while its window exists.
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  return result;
}

void CDialog::EndDialog(int nResult) {
  ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
  return TRUE;
}

void CDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog manager's processing begins by calling DialogProc again with this very message;
  // the flag makes that call decline it, so the manager's own processing runs.
  m_bPassToDefault = true;
  const LRESULT result = ::DefDlgProcA(m_hWnd, message, wParam, lParam);
  m_bPassToDefault = false;
  return result;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CDialog*>(lParam);
    ::SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
    self->m_hWnd = hWnd;
    CentreOverOwner(hWnd);
    return self->OnInitDialog();
  }
  // Messages that come before WM_INITDIALOG (WM_SETFONT and the like) find no object yet.
  auto* self = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hWnd, DWLP_USER));
  if (!self) return FALSE;
  if (self->m_bPassToDefault) {
    self->m_bPassToDefault = false;
    return FALSE;
  }
  LRESULT result = 0;
  if (!self->OnWndMsg(message, wParam, lParam, result)) return FALSE;
  if (AnswersDirectly(message)) return result;
  ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}
