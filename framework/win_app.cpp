// The application object and the framework's entry routine.
#include "win_app.h"

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resourceModule = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* pszAppName) : m_pszAppName(pszAppName) {
  // The object constructed last is the one AfxGetApp returns.
  g_app = this;
}

CWinApp::~CWinApp() {
  // An object that a later one has replaced must not clear the pointer to its successor.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::Run() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 on an error; both end the loop.
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return ExitInstance();
}

int CWinApp::ExitInstance() {
  return 0;
}

// The platform draws every control three-dimensionally since Windows 95; nothing to switch on.
BOOL CWinApp::Enable3dControls() {
  return TRUE;
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() {
  return g_app;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = hInstance;
  // Set before InitInstance, so that resource lookups made there already get this module.
  g_resourceModule = hInstance;
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) {
  // Falls back to the process's executable while AfxWinMain has not set a module.
  return g_resourceModule ? g_resourceModule : ::GetModuleHandleA(nullptr);
}
