// Dialog data exchange: copies between a dialog's controls and its data members, both ways.
#pragma once

#include <windows.h>

#include <string>

#include "cstring.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  BOOL m_bSaveAndValidate;  // TRUE: control to member; FALSE: member to control
  CWnd* m_pDlgWnd;

  // The window of the dialog's control with this id.
  HWND PrepareCtrl(int nIDC) const;
};

// The whole text of an edit control, of any length.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);

// The index of the selected button among the radio buttons of the group that begins at nIDC and
// runs up to the next control with WS_GROUP; other controls inside the group are not counted.
// Storing gives -1 when no button is selected; loading checks the button with the index and
// clears the others.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
