// CDialog: a modal dialog run from a dialog template of the resource module.
#pragma once

#include <windows.h>

#include "wnd.h"

class CDialog : public CWnd {
 public:
  // A null parent lets the application's main window (or else the dialog that runs on this
  // thread) own the dialog.
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Creates the window from the template, calls OnInitDialog, runs the modal loop until
  // EndDialog, destroys the window and returns the end result (-1 when it cannot be created).
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

 protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();      // IDOK: UpdateData(TRUE), then ends with IDOK
  virtual void OnCancel();  // IDCANCEL: ends with IDCANCEL

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 private:
  static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  bool m_bPassToDefault = false;
};
