// Kelvarin.exe as a person meets it on an X desktop: the caption's icon clicked with the pointer
// (XTest, through xdotool), the About item chosen from the keyboard, the About box's pixels read
// back from its X window (xwd -id) and from the screen, and the main caption's colour while the
// dialog has the focus, with a window manager (openbox) and without one.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kelvarin_process.h"
#include "kelvarin_resources.h"
#include "utf8_text.h"
#include "wine_host.h"
#include "worked_conversions.h"

using namespace kelvarin;

namespace dialog_test {
namespace {

constexpr DWORD kWait = 20000;

bool WaitFor(DWORD milliseconds, const auto& condition) {
  for (const ULONGLONG deadline = GetTickCount64() + milliseconds;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
}

// A window manager names its check window on the root window while it runs (EWMH).
bool WindowManagerRunning() {
  return RunHostShell(
             "id=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*# //p'); "
             "[ -n \"$id\" ] && xprop -id \"$id\" _NET_WM_NAME >/dev/null 2>&1") == 0;
}

// openbox on the test's display for the span of one test; one already running is left alone.
class WindowManager {
 public:
  WindowManager() {
    if (WindowManagerRunning()) return;
    std::string pid;
    if (RunHostShell("openbox >/dev/null 2>&1 </dev/null & echo $!", pid) == 0) pid_ = pid;
    started_ = WaitFor(kWait, WindowManagerRunning);
  }
  ~WindowManager() {
    if (pid_.empty()) return;
    RunHostShell("kill " + pid_);
    WaitFor(kWait, [] { return !WindowManagerRunning(); });
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool running() const { return started_ || WindowManagerRunning(); }

 private:
  std::string pid_;
  bool started_ = false;
};

// The program's X window of a top-level window: Wine names it in a window property.
std::string XWindowOf(HWND window) {
  const auto id = reinterpret_cast<UINT_PTR>(GetPropW(window, L"__wine_x11_whole_window"));
  return id == 0 ? std::string() : std::to_string(id);
}

// A point in the middle of the caption's icon, where a click opens the window menu.
POINT CaptionIcon(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  const int border = client.x - frame.left;
  const int caption = client.y - frame.top - border;
  return {frame.left + border + caption / 2, frame.top + border + caption / 2};
}

// ImageMagick's geometry of a rectangle: "WxH+X+Y".
std::string Geometry(const RECT& part) {
  return std::to_string(part.right - part.left) + "x" + std::to_string(part.bottom - part.top) +
         "+" + std::to_string(part.left) + "+" + std::to_string(part.top);
}

// The distinct colours of one rectangle of an X window's picture, or 0 if it cannot be read.
long ColoursIn(const std::string& picture, const RECT& part) {
  std::string colours;
  if (RunHostShell(
          "convert 'xwd:" + picture + "' -crop " + Geometry(part) + " +repage -format %k info:",
          colours) != 0) {
    return 0;
  }
  return std::atol(colours.c_str());
}

// The same of a rectangle of the screen as a person sees it, read from the X server's frame
// buffer by ImageMagick's import. (xwd -root is no witness here: it shows Wine's owned boxes and
// popup menus black while the frame buffer holds them drawn.)
long ScreenColoursIn(const RECT& part) {
  std::string colours;
  if (RunHostShell("import -silent -window root -crop " + Geometry(part) +
                       " +repage miff:- | convert miff:- -format %k info:",
                   colours) != 0) {
    return 0;
  }
  return std::atol(colours.c_str());
}

// A control's rectangle in its top-level window's picture, which starts at the window's frame.
RECT InWindow(HWND window, HWND control) {
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetWindowRect(control, &inner);
  return {inner.left - outer.left, inner.top - outer.top, inner.right - outer.left,
          inner.bottom - outer.top};
}

struct Desktop {
  const char* name;
  bool withWindowManager;
};

class KelvarinDesktop : public testing::TestWithParam<Desktop> {};

// What the user sees in the main dialog: the six texts and the seven radio buttons.
std::vector<std::wstring> Shown(const KelvarinProcess& program) {
  std::vector<std::wstring> shown;
  for (int id : kAllEditBoxes) shown.push_back(program.Text(id));
  for (int id : kAllRadioButtons) shown.push_back(program.Checked(id) ? L"checked" : L"-");
  return shown;
}

TEST_P(KelvarinDesktop, AboutBoxFromTheCaptionIconIsDrawnAtOnce) {
  if (!RunningUnderWine()) GTEST_SKIP() << "XTest and xwd need Wine's X display";
  if (RunHostShell(
          "command -v xdotool && command -v xwd && command -v import && command -v xprop && "
          "command -v openbox") != 0) {
    GTEST_SKIP() << "xdotool, xwd, import, xprop or openbox missing (tools/ensure-packages dialog)";
  }
  std::unique_ptr<WindowManager> manager;
  if (GetParam().withWindowManager) {
    manager = std::make_unique<WindowManager>();
    ASSERT_TRUE(manager->running()) << "openbox did not start";
  } else {
    ASSERT_FALSE(WindowManagerRunning()) << "a window manager runs on the display";
  }

  KelvarinProcess program(KelvarinPath());
  ASSERT_NE(program.dialog(), nullptr) << program.error();
  const WorkedConversion& pi = Worked("IntelPi");
  program.Click(kInputTypeButtons[pi.inputType]);
  program.Click(kInputBitsButtons[pi.bits]);
  program.Click(kWordOrderButtons[pi.order]);
  program.SetText(IDC_INPUT_TEXT, Widen(pi.input));
  program.Click(kIdConvert);
  const std::vector<std::wstring> before = Shown(program);
  ASSERT_EQ(program.Text(IDC_OUT_DECIMAL), Widen(pi.results.decimal));

  // Wine draws the caption itself, so its icon is the program's own window-menu button.
  const POINT icon = CaptionIcon(program.dialog());
  ASSERT_EQ(SendMessageW(program.dialog(), WM_NCHITTEST, 0, MAKELPARAM(icon.x, icon.y)), HTSYSMENU);
  const std::string click =
      "xdotool mousemove " + std::to_string(icon.x) + " " + std::to_string(icon.y) + " click 1";
  ASSERT_EQ(RunHostShell(click), 0) << click;
  // The menu is a window of class #32768 while it is open; its pixels are not looked at.
  ASSERT_TRUE(WaitFor(kWait, [] {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu);
  })) << "no window menu opened";
  // The About item is the menu's last: Up reaches it from the top, Return chooses it.
  ASSERT_EQ(RunHostShell("xdotool key Up Return"), 0);

  HWND about = program.WaitForAboutBox(kWait);
  ASSERT_NE(about, nullptr) << "no About box opened";
  EXPECT_EQ(GetWindow(about, GW_OWNER), program.dialog());
  EXPECT_FALSE(IsWindowEnabled(program.dialog()));

  // Its pixels as soon as it is shown: the OK button's face with its edges and text, and the
  // version label's text on the box's face. A box left undrawn is one colour throughout.
  const std::string window = XWindowOf(about);
  ASSERT_FALSE(window.empty()) << "no X window for the About box";
  const std::string picture =
      "/tmp/kelvarin-about-" + std::to_string(GetCurrentProcessId()) + ".xwd";
  // A window manager maps the box a moment after Wine asks it to; until then xwd cannot read it.
  ASSERT_TRUE(WaitFor(kWait, [&] {
    return RunHostShell("xwd -silent -id " + window + " -out '" + picture + "' 2>/dev/null") == 0;
  })) << "the About box's X window never became readable";
  HWND label = nullptr;
  for (HWND child = GetWindow(about, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (KelvarinProcess::WindowText(child) == kVersionLabel) label = child;
  }
  ASSERT_NE(label, nullptr);
  RECT box{};
  GetWindowRect(about, &box);
  EXPECT_GE(ColoursIn(picture, {0, 0, box.right - box.left, box.bottom - box.top}), 5);
  EXPECT_GE(ColoursIn(picture, InWindow(about, GetDlgItem(about, IDOK))), 4);
  EXPECT_GE(ColoursIn(picture, InWindow(about, label)), 2);
  DeleteFileW(WindowsPath(picture).c_str());
  // And on the screen, where a lost first paint would leave the box's place as it was.
  RECT ok{};
  GetWindowRect(GetDlgItem(about, IDOK), &ok);
  EXPECT_GE(ScreenColoursIn(box), 5);
  EXPECT_GE(ScreenColoursIn(ok), 4);

  // Return presses OK, the default button; the main dialog is as it was.
  ASSERT_EQ(RunHostShell("xdotool key Return"), 0);
  ASSERT_TRUE(program.WaitForWindowGone(about, kWait));
  EXPECT_TRUE(program.Responsive(kWait));
  EXPECT_TRUE(IsWindowEnabled(program.dialog()));
  EXPECT_EQ(Shown(program), before);
  EXPECT_TRUE(program.Running());
}

// The mean colour of a rectangle of the screen, read by import from the X server's frame buffer.
bool ScreenMeanColour(const RECT& part, COLORREF& mean) {
  std::string rgb;
  if (RunHostShell("import -silent -window root -crop " + Geometry(part) +
                       " +repage miff:- | convert miff:- -scale '1x1!' -format "
                       "'%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:",
                   rgb) != 0) {
    return false;
  }
  int r = -1, g = -1, b = -1;
  if (std::sscanf(rgb.c_str(), "%d %d %d", &r, &g, &b) != 3) return false;
  mean = RGB(r, g, b);
  return true;
}

// The colour halfway along a caption's gradient from one system colour to the other.
COLORREF Midway(int from, int to) {
  const COLORREF a = GetSysColor(from), b = GetSysColor(to);
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
             (GetBValue(a) + GetBValue(b)) / 2);
}

int Distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

std::string Describe(COLORREF colour) {
  return std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
         std::to_string(GetBValue(colour));
}

// Once started, the main dialog is the foreground window and, under a window manager, has the X
// display's focus, and its caption is drawn in the active caption's colours, as a person sees it on
// the screen: a row of the caption's face between the icon and the buttons, just under its top
// edge, above the text.
TEST_P(KelvarinDesktop, MainCaptionIsDrawnActiveWhileItHasTheFocus) {
  if (!RunningUnderWine()) GTEST_SKIP() << "the X display's focus and frame buffer need Wine";
  if (RunHostShell("command -v xdotool && command -v import && command -v xprop && "
                   "command -v openbox") != 0) {
    GTEST_SKIP() << "xdotool, import, xprop or openbox missing (tools/ensure-packages dialog)";
  }
  std::unique_ptr<WindowManager> manager;
  if (GetParam().withWindowManager) {
    manager = std::make_unique<WindowManager>();
    ASSERT_TRUE(manager->running()) << "openbox did not start";
  } else {
    ASSERT_FALSE(WindowManagerRunning()) << "a window manager runs on the display";
  }

  KelvarinProcess program(KelvarinPath());
  ASSERT_NE(program.dialog(), nullptr) << program.error();
  const std::string window = XWindowOf(program.dialog());
  ASSERT_FALSE(window.empty()) << "no X window for the dialog";
  // A window manager gives a new window the X focus; a bare display leaves it with the pointer.
  if (GetParam().withWindowManager) {
    std::string focus;
    const auto focused = [&] {
      return RunHostShell("xdotool getwindowfocus 2>/dev/null", focus) == 0 &&
             std::strtoull(focus.c_str(), nullptr, 10) ==
                 std::strtoull(window.c_str(), nullptr, 10);
    };
    EXPECT_TRUE(WaitFor(kWait, focused))
        << "the X focus is on window " << focus << ", the dialog's is " << window;
  }
  EXPECT_TRUE(WaitFor(kWait, [&] { return GetForegroundWindow() == program.dialog(); }));
  program.Settle();

  RECT frame{};
  GetWindowRect(program.dialog(), &frame);
  POINT client{0, 0};
  ClientToScreen(program.dialog(), &client);
  const int border = client.x - frame.left;
  const int caption = client.y - frame.top - border;
  ASSERT_GT(caption, 4);
  const RECT row{frame.left + border + caption, frame.top + border + 1,
                 frame.right - border - 3 * caption, frame.top + border + 2};
  const COLORREF active = Midway(COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION);
  const COLORREF inactive = Midway(COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION);
  ASSERT_GT(Distance(active, inactive), 60) << "the theme draws both captions alike";
  COLORREF seen = 0;
  ASSERT_TRUE(ScreenMeanColour(row, seen));
  EXPECT_LT(Distance(seen, active), Distance(seen, inactive))
      << "the caption is " << Describe(seen) << ": active " << Describe(active) << ", inactive "
      << Describe(inactive);
}

const Desktop kDesktops[] = {{"WindowManager", true}, {"BareDisplay", false}};

INSTANTIATE_TEST_SUITE_P(Desktops, KelvarinDesktop, testing::ValuesIn(kDesktops),
                         [](const testing::TestParamInfo<Desktop>& desktop) {
                           return std::string(desktop.param.name);
                         });

}  // namespace
}  // namespace dialog_test
