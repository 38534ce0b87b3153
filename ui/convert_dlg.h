// CConvertDlg: the main dialog, which shows the conversion form state and runs the conversion.
#pragma once

#include <kelvarin/form_state.h>
#include "framework.h"

class CConvertDlg : public CDialog {
 public:
  explicit CConvertDlg(CWnd* pParent = nullptr);
  ~CConvertDlg() override;

  // The nine form members, exchanged with the controls in their declaration order.
  kelvarin::FormState m_form;

 protected:
  HICON m_hIcon;  // shared resource icon: never destroyed

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnConvert();

  DECLARE_MESSAGE_MAP()
};
