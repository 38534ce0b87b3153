// The main dialog: data exchange, system-menu About item, icon, and the Convert command.
#include "convert_dlg.h"

#include <kelvarin/conversion.h>
#include "about_dlg.h"
#include "icon_placement.h"
#include "resource.h"

// The Convert button has id 2 (IDCANCEL), so Escape and the close command convert too; IDOK
// (the Close button) falls through to CDialog::OnOK.
BEGIN_MESSAGE_MAP(CConvertDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_COMMAND(IDCANCEL, OnConvert)
END_MESSAGE_MAP()

CConvertDlg::CConvertDlg(CWnd* pParent) : CDialog(IDD_CONVERT_DIALOG, pParent) {
  // The form members start as FormState gives them: decimal, register order, 64 bits, all
  // texts empty.
  LPCSTR icon = MAKEINTRESOURCEA(IDR_MAINFRAME);
  m_hIcon = ::LoadIconA(AfxFindResourceHandle(icon, RT_GROUP_ICON), icon);
}

CConvertDlg::~CConvertDlg() = default;

void CConvertDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_INPUT_DECIMAL, m_form.m_nInputType);
  DDX_Text(pDX, IDC_INPUT_TEXT, m_form.m_strInput);
  DDX_Text(pDX, IDC_OUT_X86_32, m_form.m_strX86Single);
  DDX_Text(pDX, IDC_OUT_X86_64, m_form.m_strX86Double);
  DDX_Text(pDX, IDC_OUT_HFP_32, m_form.m_strHfpShort);
  DDX_Text(pDX, IDC_OUT_HFP_64, m_form.m_strHfpLong);
  DDX_Text(pDX, IDC_OUT_DECIMAL, m_form.m_strDecimal);
  DDX_Radio(pDX, IDC_ORDER_REGISTER, m_form.m_nWordOrder);
  DDX_Radio(pDX, IDC_BITS_64, m_form.m_nInputBits);
}

BOOL CConvertDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
    CString strAboutMenu;
    strAboutMenu.LoadString(IDS_ABOUTBOX);
    if (!strAboutMenu.IsEmpty()) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
    }
  }

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  UpdateData(FALSE);
  // The program's one main window asks to be the foreground window before it is shown, so that
  // showing it activates it as the foreground one and draws its caption active. (Under a window
  // manager, Wine would activate it in the background first, caption inactive, and leave the
  // caption so when the manager's focus makes it the foreground window.)
  ::SetForegroundWindow(m_hWnd);
  return TRUE;  // the focus goes to the first tab stop, the Close button
}

void CConvertDlg::OnSysCommand(UINT nID, LPARAM) {
  // The platform keeps the low four bits of a system command for itself.
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
  } else {
    Default();
  }
}

void CConvertDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int cxIcon = ::GetSystemMetrics(SM_CXICON);
  const int cyIcon = ::GetSystemMetrics(SM_CYICON);
  RECT rect;
  GetClientRect(&rect);
  const IconPosition at =
      CentreIcon(rect.right - rect.left, rect.bottom - rect.top, cxIcon, cyIcon);
  dc.DrawIcon(at.x, at.y, m_hIcon);
}

HCURSOR CConvertDlg::OnQueryDragIcon() {
  return static_cast<HCURSOR>(m_hIcon);
}

void CConvertDlg::OnConvert() {
  UpdateData(TRUE);
  // An empty input is not read: the results keep what they show, and the controls are left
  // untouched.
  if (kelvarin::RunConversion(m_form)) UpdateData(FALSE);
}
