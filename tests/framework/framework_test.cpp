// The Win32 class layer: message-map dispatch, CString, CMenu, the application entry and data
// exchange on a real dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "framework.h"
#include "resource.h"

namespace {

// ---- Message maps ----------------------------------------------------------------------------

class CBaseTarget : public CCmdTarget {
 public:
  std::vector<std::string> calls;

  void OnPaint() { calls.push_back("base paint"); }
  void OnBaseOnly() { calls.push_back("base 7"); }
  void OnBaseTwo() { calls.push_back("base 2"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_WM_PAINT()
ON_COMMAND(7, OnBaseOnly)
ON_COMMAND(2, OnBaseTwo)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
 public:
  UINT sysCommand = 0;
  LPARAM sysParam = 0;

  void OnPaint() { calls.push_back("derived paint"); }
  void OnSysCommand(UINT nID, LPARAM lParam) {
    sysCommand = nID;
    sysParam = lParam;
  }
  HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(static_cast<INT_PTR>(0x1234)); }
  void OnTwo() { calls.push_back("derived 2"); }
  void OnTwoAgain() { calls.push_back("derived 2 again"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_COMMAND(2, OnTwo)
ON_COMMAND(2, OnTwoAgain)
END_MESSAGE_MAP()

struct Routed {
  bool handled;
  std::vector<std::string> calls;
};

Routed Route(UINT message, WPARAM wParam, LPARAM lParam = 0) {
  CDerivedTarget target;
  LRESULT result = 0;
  const bool handled = target.Dispatch(message, wParam, lParam, result);
  return {handled, target.calls};
}

TEST(MessageMap, FirstMatchInClassThenBase) {
  using Calls = std::vector<std::string>;
  // The class's own entry hides the base's; only the first matching entry runs.
  EXPECT_EQ(Route(WM_PAINT, 0).calls, Calls{"derived paint"});
  EXPECT_EQ(Route(WM_COMMAND, MAKEWPARAM(2, BN_CLICKED)).calls, Calls{"derived 2"});
  // An entry only the base has is reached through the chain.
  EXPECT_EQ(Route(WM_COMMAND, MAKEWPARAM(7, 0)).calls, Calls{"base 7"});
}

TEST(MessageMap, CommandNeedsCodeAndId) {
  EXPECT_FALSE(Route(WM_COMMAND, MAKEWPARAM(2, EN_CHANGE)).handled);  // another code
  EXPECT_FALSE(Route(WM_COMMAND, MAKEWPARAM(3, 0)).handled);          // outside every range
  EXPECT_FALSE(Route(WM_COMMAND, MAKEWPARAM(1, 0)).handled);
  EXPECT_FALSE(Route(WM_CLOSE, 0).handled);  // no entry: default processing
}

TEST(MessageMap, HandlerForms) {
  CDerivedTarget target;
  LRESULT result = 0;
  ASSERT_TRUE(target.Dispatch(WM_SYSCOMMAND, 0x001F, 0x00500060, result));
  EXPECT_EQ(target.sysCommand, 0x001Fu);
  EXPECT_EQ(target.sysParam, 0x00500060);
  ASSERT_TRUE(target.Dispatch(WM_QUERYDRAGICON, 0, 0, result));
  EXPECT_EQ(result, 0x1234);
}

// ---- CString -----------------------------------------------------------------------------------

TEST(CString, FormatHasNoFixedBuffer) {
  const std::string long_text(5000, 'x');
  CString text;
  text.Format("<%s>", long_text.c_str());
  EXPECT_EQ(text.str(), "<" + long_text + ">");

  text.Format("%lf", 1e300);  // 301 integer digits, the point and six decimals
  EXPECT_EQ(text.GetLength(), 308);
  EXPECT_EQ(text.str().substr(0, 4), "1000");

  text.Format("%04hX %04hX", static_cast<unsigned short>(0x3FF0), static_cast<unsigned short>(0));
  EXPECT_STREQ(text, "3FF0 0000");
}

TEST(CString, LoadStringInAnsiCodePage) {
  const wchar_t* expected =
      L"Kelvarin \u306e\uff8a\uff9e\uff70\uff7c\uff9e\uff6e\uff9d\u60c5\u5831(&A)...";
  char bytes[128] = {};
  ::WideCharToMultiByte(CP_ACP, 0, expected, -1, bytes, sizeof bytes, nullptr, nullptr);

  CString text;
  ASSERT_TRUE(text.LoadString(IDS_ABOUTBOX));
  EXPECT_STREQ(text, bytes);
  if (::GetACP() == 932) {
    // Half-width katakana are single bytes in code page 932.
    EXPECT_STREQ(text, "Kelvarin \x82\xcc\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1(&A)...");
  }
}

TEST(CString, MissingStringIsEmpty) {
  CString text("left over");
  EXPECT_FALSE(text.LoadString(999));
  EXPECT_TRUE(text.IsEmpty());
}

// ---- CMenu -------------------------------------------------------------------------------------

TEST(CMenu, FromHandleAndAppend) {
  EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
  HMENU handle = ::CreatePopupMenu();
  ASSERT_NE(handle, nullptr);
  CMenu* menu = CMenu::FromHandle(handle);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, CMenu::FromHandle(handle));
  EXPECT_EQ(menu->m_hMenu, handle);

  menu->AppendMenu(MF_STRING, 5, "first");
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "last");
  ASSERT_EQ(::GetMenuItemCount(handle), 3);
  EXPECT_EQ(::GetMenuItemID(handle, 0), 5u);
  EXPECT_NE(::GetMenuState(handle, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(::GetMenuItemID(handle, 2), static_cast<UINT>(IDM_ABOUTBOX));
  char text[16] = {};
  ::GetMenuStringA(handle, 2, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "last");
  ::DestroyMenu(handle);
}

// ---- Application entry -------------------------------------------------------------------------

// Starts as the program's application does (Enable3dControls first), and records what it saw.
class CCountingApp : public CWinApp {
 public:
  int initCount = 0;
  int runCount = 0;
  HINSTANCE instanceSeen = nullptr;
  BOOL InitInstance() override {
    Enable3dControls();
    ++initCount;
    instanceSeen = m_hInstance;
    return FALSE;
  }
  int Run() override {
    ++runCount;
    return 7;
  }
};

TEST(CWinApp, OneObjectAndNoLoopAfterFalse) {
  EXPECT_EQ(AfxGetApp(), nullptr);
  {
    CCountingApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.m_pszAppName, nullptr);
    const HINSTANCE module = ::GetModuleHandleA(nullptr);
    EXPECT_EQ(AfxWinMain(module, nullptr, const_cast<LPSTR>(""), SW_SHOW), 0);
    EXPECT_EQ(app.initCount, 1);  // and InitInstance went on past Enable3dControls
    EXPECT_EQ(app.instanceSeen, module);
    EXPECT_EQ(app.runCount, 0);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
}

// ---- Data exchange on a real dialog ------------------------------------------------------------

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;

struct Item {
  DWORD style;
  WORD id;
  WORD windowClass;
};

// An in-memory dialog template: the controls in this order, all at the same place.
std::vector<WORD> BuildTemplate(const std::vector<Item>& items) {
  std::vector<WORD> t;
  auto put = [&t](std::initializer_list<WORD> words) {
    for (const WORD w : words) t.push_back(w);
  };
  auto put32 = [&put](DWORD v) { put({LOWORD(v), HIWORD(v)}); };
  put32(WS_POPUP);
  put32(0);
  put({static_cast<WORD>(items.size())});
  put({0, 0, 100, 100, 0, 0, 0});  // rectangle, no menu, standard class, no title
  for (const Item& item : items) {
    if (t.size() % 2) t.push_back(0);  // items start on a 32-bit boundary
    put32(WS_CHILD | WS_VISIBLE | item.style);
    put32(0);
    put({0, 0, 40, 10, item.id, 0xFFFF, item.windowClass, 0, 0});
  }
  return t;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

class DataExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    // One group from 100 to 108 with controls that are not radio buttons inside it, a second group
    // from 108 that a static label ends, and a radio button after the label.
    const std::vector<Item> items = {
        {WS_GROUP | BS_AUTORADIOBUTTON, 100, kButton},  // group A, index 0
        {BS_GROUPBOX, 101, kButton},
        {ES_AUTOHSCROLL, 102, kEdit},
        {BS_RADIOBUTTON, 103, kButton},  // group A, index 1
        {BS_AUTOCHECKBOX, 104, kButton},
        {BS_AUTORADIOBUTTON, 105, kButton},             // group A, index 2
        {WS_GROUP | BS_AUTORADIOBUTTON, 106, kButton},  // group B, index 0
        {BS_AUTORADIOBUTTON, 107, kButton},             // group B, index 1
        {WS_GROUP | SS_LEFT, 108, kStatic},
        {BS_AUTORADIOBUTTON, 109, kButton},
    };
    storage_ = BuildTemplate(items);
    wnd_.m_hWnd = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr),
                                               reinterpret_cast<LPCDLGTEMPLATEA>(storage_.data()),
                                               nullptr, PlainDialogProc, 0);
    if (!wnd_.m_hWnd && !std::getenv("DISPLAY")) {
      GTEST_SKIP() << "no DISPLAY: Wine cannot create windows";
    }
    ASSERT_NE(wnd_.m_hWnd, nullptr);
  }
  void TearDown() override {
    if (wnd_.m_hWnd) ::DestroyWindow(wnd_.m_hWnd);
    wnd_.m_hWnd = nullptr;
  }

  int Store(int id) {
    CDataExchange dx(&wnd_, TRUE);
    int value = 99;
    DDX_Radio(&dx, id, value);
    return value;
  }
  void Load(int id, int value) {
    CDataExchange dx(&wnd_, FALSE);
    DDX_Radio(&dx, id, value);
  }
  bool Checked(int id) { return ::IsDlgButtonChecked(wnd_.m_hWnd, id) == BST_CHECKED; }
  void Check(int id, bool on) {
    ::CheckDlgButton(wnd_.m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED);
  }

  CWnd wnd_;

 private:
  std::vector<WORD> storage_;
};

TEST_F(DataExchange, RadioCountsOnlyRadioButtonsOfTheGroup) {
  EXPECT_EQ(Store(100), -1);  // nothing selected
  Check(104, true);           // a check box inside the group is neither counted nor touched
  Check(109, true);           // a radio button after the group's end is not part of it

  Load(100, 2);
  EXPECT_FALSE(Checked(100));
  EXPECT_FALSE(Checked(103));
  EXPECT_TRUE(Checked(105));
  EXPECT_TRUE(Checked(104));
  EXPECT_EQ(Store(100), 2);
  EXPECT_EQ(Store(106), -1);  // group B is separate

  Load(106, 1);
  EXPECT_TRUE(Checked(107));
  EXPECT_TRUE(Checked(109));
  EXPECT_EQ(Store(106), 1);
  EXPECT_EQ(Store(100), 2);

  Load(100, 1);
  EXPECT_TRUE(Checked(103));
  EXPECT_FALSE(Checked(105));
  EXPECT_EQ(Store(100), 1);
}

TEST_F(DataExchange, RadioLoadOutsideTheIndicesClearsAll) {
  for (const int value : {-1, 3, 40}) {
    Load(100, 0);
    ASSERT_TRUE(Checked(100));
    Load(100, value);
    EXPECT_EQ(Store(100), -1) << value;
  }
}

TEST_F(DataExchange, TextOfAnyLength) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "3FF0 ";
  if (::GetACP() == 932) text += "\x8f\xee\x95\xf1";  // double-byte characters as well
  {
    CDataExchange dx(&wnd_, FALSE);
    DDX_Text(&dx, 102, text);
  }
  std::string stored = "old";
  CDataExchange dx(&wnd_, TRUE);
  DDX_Text(&dx, 102, stored);
  EXPECT_EQ(stored, text);

  CString empty;
  {
    CDataExchange load(&wnd_, FALSE);
    DDX_Text(&load, 102, empty);
  }
  CString back("old");
  DDX_Text(&dx, 102, back);
  EXPECT_TRUE(back.IsEmpty());
}

// ---- Modal dialogs -----------------------------------------------------------------------------

// Ends a dialog with IDOK after a few seconds unless the test has finished first, so that a fault
// shows as a wrong result instead of a hang.
class Watchdog {
 public:
  Watchdog() : done_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Watchdog() {
    ::SetEvent(done_);
    if (thread_.joinable()) thread_.join();
    ::CloseHandle(done_);
  }
  void Watch(HWND hWnd) {
    thread_ = std::thread([this, hWnd] {
      if (::WaitForSingleObject(done_, 5000) == WAIT_TIMEOUT) {
        ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
      }
    });
  }

 private:
  HANDLE done_;
  std::thread thread_;
};

// The About template serves as a plain dialog: OK button, caption and system menu.
class CProbeDlg : public CDialog {
 public:
  CProbeDlg() : CDialog(IDD_ABOUTBOX) {}

  UINT firstMessage = 0;  // posted to the dialog when it starts
  WPARAM firstParam = 0;
  int sysCommands = 0;
  int exchanges = 0;
  BOOL saved = FALSE;
  HWND self = nullptr;
  HWND owner = nullptr;
  HWND innerOwner = nullptr;

 protected:
  BOOL OnInitDialog() override {
    self = m_hWnd;
    owner = ::GetWindow(m_hWnd, GW_OWNER);
    watchdog_.Watch(m_hWnd);
    ::PostMessageA(m_hWnd, firstMessage, firstParam, 0);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    ++exchanges;
    saved = pDX->m_bSaveAndValidate;
  }
  void OnSysCommand(UINT, LPARAM) {
    ++sysCommands;
    Default();
  }
  void OnInner() {
    CProbeDlg inner;
    inner.firstMessage = WM_COMMAND;
    inner.firstParam = IDOK;
    inner.DoModal();
    innerOwner = inner.owner;
    EndDialog(IDOK);
  }

  DECLARE_MESSAGE_MAP()

 private:
  Watchdog watchdog_;
};

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_COMMAND(3, OnInner)
END_MESSAGE_MAP()

bool CanCreateWindows() {
  HWND probe =
      ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (probe) ::DestroyWindow(probe);
  return probe || std::getenv("DISPLAY");
}

TEST(CDialog, CloseCommandThroughDefaultProcessingCancels) {
  if (!CanCreateWindows()) GTEST_SKIP() << "no DISPLAY: Wine cannot create windows";
  CProbeDlg dlg;
  dlg.firstMessage = WM_SYSCOMMAND;
  dlg.firstParam = SC_CLOSE;
  // Default() hands SC_CLOSE to the platform, which sends WM_CLOSE; the dialog manager answers
  // with IDCANCEL, which CDialog's own map ends with.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.sysCommands, 1);
  EXPECT_EQ(dlg.exchanges, 0);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(CDialog, OkStoresThenEnds) {
  if (!CanCreateWindows()) GTEST_SKIP() << "no DISPLAY: Wine cannot create windows";
  CWinApp app;
  CProbeDlg dlg;
  app.m_pMainWnd = &dlg;
  dlg.firstMessage = WM_COMMAND;
  dlg.firstParam = IDOK;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.exchanges, 1);
  EXPECT_TRUE(dlg.saved);
  EXPECT_EQ(dlg.owner, nullptr);       // the main window owns nothing of its own
  EXPECT_EQ(app.m_pMainWnd, nullptr);  // dropped with the window
}

TEST(CDialog, BoxWithoutParentIsOwnedByTheRunningDialog) {
  if (!CanCreateWindows()) GTEST_SKIP() << "no DISPLAY: Wine cannot create windows";
  // No application object, as when a test runs the dialogs on a thread of its own.
  CProbeDlg outer;
  outer.firstMessage = WM_COMMAND;
  outer.firstParam = 3;
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(outer.owner, nullptr);
  ASSERT_NE(outer.self, nullptr);
  EXPECT_EQ(outer.innerOwner, outer.self);
}

}  // namespace
