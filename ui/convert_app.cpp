// The application object, its start-up, and the program's entry point.
#include "convert_app.h"

#include "convert_dlg.h"

BEGIN_MESSAGE_MAP(CConvertApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CConvertApp::CConvertApp() : CWinApp(nullptr) {}

CConvertApp::~CConvertApp() = default;

CConvertApp theApp;

BOOL CConvertApp::InitInstance() {
  Enable3dControls();

  CConvertDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();

  // No message loop of the application's own: the process ends with the dialog.
  return FALSE;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
