// Kelvarin.exe in the real dialog manager, worked from another process: the state at start, the
// worked conversions, the keys and commands that convert, the About box and the end of the run.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelvarin_process.h"
#include "kelvarin_resources.h"
#include "utf8_text.h"
#include "wine_host.h"
#include "worked_conversions.h"

using namespace kelvarin;

namespace dialog_test {
namespace {

constexpr DWORD kWait = 10000;

struct Results {
  std::wstring decimal, x86Double, x86Single, hfpLong, hfpShort;
  bool operator==(const Results&) const = default;
};

void PrintTo(const Results& r, std::ostream* out) {
  *out << "{" << Narrow(r.decimal) << " | " << Narrow(r.x86Double) << " | " << Narrow(r.x86Single)
       << " | " << Narrow(r.hfpLong) << " | " << Narrow(r.hfpShort) << "}";
}

Results Expected(const WorkedConversion& c) {
  const FiveResults& r = c.results;
  return {Widen(r.decimal), Widen(r.x86Double), Widen(r.x86Single), Widen(r.hfpLong),
          Widen(r.hfpShort)};
}

// The dialog reads its text in the ANSI code page (932 under Wine's Japanese locale); a text that
// does not come back whole from it cannot be typed faithfully.
bool AnsiCodePageHolds(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
  const int back = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(back), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, wide.data(), back);
  return wide.c_str() == text;
}

// Everything the user can see change: the six texts and the seven radio buttons.
struct Shown {
  std::vector<std::wstring> texts;
  std::vector<bool> checks;
  bool operator==(const Shown&) const = default;
};

class KelvarinDialog : public testing::Test {
 protected:
  void SetUp() override {
    program_ = std::make_unique<KelvarinProcess>(KelvarinPath());
    ASSERT_NE(program_->dialog(), nullptr) << program_->error();
  }

  KelvarinProcess& program() { return *program_; }

  Results ReadResults() const {
    return {program_->Text(IDC_OUT_DECIMAL), program_->Text(IDC_OUT_X86_64),
            program_->Text(IDC_OUT_X86_32), program_->Text(IDC_OUT_HFP_64),
            program_->Text(IDC_OUT_HFP_32)};
  }

  Shown ReadShown() const {
    Shown shown;
    for (int id : kAllEditBoxes) shown.texts.push_back(program_->Text(id));
    for (int id : kAllRadioButtons) shown.checks.push_back(program_->Checked(id));
    return shown;
  }

  void ChooseOptions(int inputType, int bits, int order) const {
    program_->Click(kInputTypeButtons[inputType]);
    program_->Click(kInputBitsButtons[bits]);
    program_->Click(kWordOrderButtons[order]);
  }

  void ExpectOptionsShown(int inputType, int bits, int order) const {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(program_->Checked(kInputTypeButtons[i]), i == inputType);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(program_->Checked(kInputBitsButtons[i]), i == bits);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(program_->Checked(kWordOrderButtons[i]), i == order);
  }

  // Enters one worked conversion as a person does: options, text typed, "変換" clicked.
  void Convert(const WorkedConversion& c) const {
    ChooseOptions(c.inputType, c.bits, c.order);
    program_->Type(IDC_INPUT_TEXT, Widen(c.input));
    program_->Click(kIdConvert);
  }

  void ExpectAllControlsEnabledAndVisible() const {
    std::vector<HWND> children;
    EnumChildWindows(
        program_->dialog(),
        [](HWND child, LPARAM list) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children.size(), 28u);
    for (HWND child : children) {
      EXPECT_TRUE(IsWindowEnabled(child)) << "control " << GetDlgCtrlID(child);
      EXPECT_TRUE(IsWindowVisible(child)) << "control " << GetDlgCtrlID(child);
    }
  }

  std::unique_ptr<KelvarinProcess> program_;
};

TEST_F(KelvarinDialog, InitialState) {
  EXPECT_TRUE(program().Checked(IDC_INPUT_DECIMAL));
  EXPECT_TRUE(program().Checked(IDC_ORDER_REGISTER));
  EXPECT_TRUE(program().Checked(IDC_BITS_64));
  for (int id : {IDC_INPUT_X86HEX, IDC_INPUT_HFPHEX, IDC_ORDER_MEMORY, IDC_BITS_32}) {
    EXPECT_FALSE(program().Checked(id)) << "radio button " << id;
  }
  for (int id : kAllEditBoxes) EXPECT_EQ(program().Text(id), L"") << "edit box " << id;

  // The focus comes with the activation, which a loaded machine may give a moment after the
  // dialog is shown.
  program().WaitForFocus(program().Item(kIdClose), 10000);
  HWND focus = program().Focus();
  EXPECT_EQ(focus, program().Item(kIdClose)) << "focus on control " << GetDlgCtrlID(focus);
  EXPECT_EQ(KelvarinProcess::WindowText(focus), L"閉じる");

  const auto style = static_cast<DWORD>(GetWindowLongW(program().dialog(), GWL_STYLE));
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
  EXPECT_TRUE(IsWindowVisible(program().dialog()));

  // The icons are checked in-process: Wine answers WM_GETICON from another process with null.
  ExpectAllControlsEnabledAndVisible();
}

// Every row of the table, the worked conversions first and then the further edges.
TEST_F(KelvarinDialog, WorkedConversions) {
  for (const WorkedConversion& c : kAllConversions) {
    const std::wstring input = Widen(c.input);
    SCOPED_TRACE(c.name);
    if (!AnsiCodePageHolds(input)) {
      std::printf("%s not typed: the ANSI code page %u cannot hold its text\n", c.name, GetACP());
      continue;
    }
    Convert(c);
    EXPECT_EQ(ReadResults(), Expected(c));
    // The input and options are shown as they were.
    EXPECT_EQ(program().Text(IDC_INPUT_TEXT), input);
    ExpectOptionsShown(c.inputType, c.bits, c.order);
  }
  // Choosing options never disables or hides a control.
  ExpectAllControlsEnabledAndVisible();
}

TEST_F(KelvarinDialog, EmptyInputLeavesResults) {
  const WorkedConversion& tenth = Worked("DecimalTenth");
  Convert(tenth);
  ASSERT_EQ(ReadResults(), Expected(tenth));

  program().Type(IDC_INPUT_TEXT, L"");
  ASSERT_EQ(program().Text(IDC_INPUT_TEXT), L"");
  program().Click(kIdConvert);
  EXPECT_EQ(ReadResults(), Expected(tenth));

  // Nor do changed options recompute anything while the input is empty.
  ChooseOptions(2, 1, 1);
  program().Click(kIdConvert);
  EXPECT_EQ(ReadResults(), Expected(tenth));

  program().PressKey(VK_ESCAPE);
  program().Settle();
  EXPECT_EQ(ReadResults(), Expected(tenth));

  SendMessageW(program().dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
  program().Settle();
  EXPECT_EQ(ReadResults(), Expected(tenth));
  ExpectOptionsShown(2, 1, 1);
  EXPECT_TRUE(program().Running());
}

// Escape and the window's close command both reach the dialog as the command of id 2.
TEST_F(KelvarinDialog, EscapeAndCloseCommandConvertAndStayOpen) {
  struct Way {
    const char* name;
    void (*act)(const KelvarinProcess&);
  };
  const Way ways[] = {
      {"Escape key", [](const KelvarinProcess& p) { p.PressKey(VK_ESCAPE); }},
      {"SC_CLOSE",
       [](const KelvarinProcess& p) { SendMessageW(p.dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](const KelvarinProcess& p) { p.PressAltKey(VK_F4); }},
  };
  const char* rows[] = {"DecimalMinusTwoAndAHalfMemory", "NonIntelLong", "IntelPiMemory"};
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i].name);
    const WorkedConversion& c = Worked(rows[i]);
    ChooseOptions(c.inputType, c.bits, c.order);
    program().Type(IDC_INPUT_TEXT, Widen(c.input));
    ways[i].act(program());
    EXPECT_TRUE(program().WaitForText(IDC_OUT_DECIMAL, Widen(c.results.decimal), kWait));
    program().Settle();
    EXPECT_EQ(ReadResults(), Expected(c));
    EXPECT_TRUE(program().Running());
    EXPECT_TRUE(IsWindowVisible(program().dialog()));
    EXPECT_TRUE(program().Responsive(kWait));
  }
}

TEST_F(KelvarinDialog, CloseButtonEndsTheProgram) {
  Convert(Worked("DecimalOne"));
  program().Click(kIdClose);
  DWORD status = 1;
  ASSERT_TRUE(program().WaitForExit(kWait, &status));
  EXPECT_EQ(status, 0u);
}

// Enter sends the command of the push button that has the focus, reached with the tab key. (The
// tab stops' order is the template's; Wine moves the focus on from a group box to a radio button
// inside it, so the walk itself is not compared here.)
TEST_F(KelvarinDialog, EnterPressesTheFocusedButton) {
  auto tabTo = [&](int id) {
    for (int presses = 0; presses < 20 && program().Focus() != program().Item(id); ++presses) {
      HWND before = program().Focus();
      program().PressKey(VK_TAB);
      program().Settle();
      program().WaitForFocus(before, 0);
    }
    return program().Focus() == program().Item(id);
  };
  const WorkedConversion& c = Worked("DecimalTenth");
  program().Type(IDC_INPUT_TEXT, Widen(c.input));
  ASSERT_TRUE(tabTo(kIdConvert));
  program().PressKey(VK_RETURN);
  EXPECT_TRUE(program().WaitForText(IDC_OUT_DECIMAL, Widen(c.results.decimal), kWait));
  program().Settle();
  EXPECT_EQ(ReadResults(), Expected(c));
  EXPECT_TRUE(program().Running());

  ASSERT_TRUE(tabTo(kIdClose));
  program().PressKey(VK_RETURN);
  DWORD status = 1;
  ASSERT_TRUE(program().WaitForExit(kWait, &status));
  EXPECT_EQ(status, 0u);
}

TEST_F(KelvarinDialog, RadioGroupsAreIndependent) {
  program().Click(IDC_INPUT_HFPHEX);
  ExpectOptionsShown(2, 0, 0);
  program().Click(IDC_ORDER_MEMORY);
  ExpectOptionsShown(2, 0, 1);
  program().Click(IDC_BITS_32);
  ExpectOptionsShown(2, 1, 1);
  // The options took: the text reads as a System/360 short pattern, intel results in memory order.
  const WorkedConversion& c = Worked("NonIntelShortMemory");
  ExpectOptionsShown(c.inputType, c.bits, c.order);
  program().Type(IDC_INPUT_TEXT, Widen(c.input));
  program().Click(kIdConvert);
  EXPECT_EQ(ReadResults(), Expected(c));
  ExpectOptionsShown(2, 1, 1);
  // And back, one group at a time.
  program().Click(IDC_INPUT_X86HEX);
  ExpectOptionsShown(1, 1, 1);
  program().Click(IDC_BITS_64);
  ExpectOptionsShown(1, 0, 1);
  program().Click(IDC_ORDER_REGISTER);
  ExpectOptionsShown(1, 0, 0);
}

// The About box's own state each time it opens: owned by the main dialog, which it disables,
// with the focus on OK.
void ExpectAboutBoxShown(const KelvarinProcess& program, HWND about) {
  EXPECT_EQ(GetWindow(about, GW_OWNER), program.dialog());
  EXPECT_FALSE(IsWindowEnabled(program.dialog()));
  EXPECT_EQ(program.Focus(), GetDlgItem(about, IDOK));
  EXPECT_EQ(KelvarinProcess::WindowText(GetDlgItem(about, IDOK)), L"OK");
  std::vector<std::wstring> texts;
  for (HWND child = GetWindow(about, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    texts.push_back(KelvarinProcess::WindowText(child));
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), kVersionLabel), texts.end());
  EXPECT_EQ(texts.size(), 4u);
}

TEST_F(KelvarinDialog, AboutBoxOpensAndClosesEveryWay) {
  Convert(Worked("NonIntelShortMemory"));  // options and results of its own to keep
  const Shown before = ReadShown();
  struct Way {
    const char* name;
    void (*close)(const KelvarinProcess&, HWND);
  };
  const Way ways[] = {
      {"OK button", [](const KelvarinProcess&,
                       HWND about) { SendMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0); }},
      {"Enter key", [](const KelvarinProcess& p, HWND) { p.PressKey(VK_RETURN); }},
      {"Escape key", [](const KelvarinProcess& p, HWND) { p.PressKey(VK_ESCAPE); }},
      {"close box",
       [](const KelvarinProcess&, HWND about) { PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (unsigned command : {unsigned{IDM_ABOUTBOX}, IDM_ABOUTBOX | 0xFu}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(testing::Message()
                   << "system command 0x" << std::hex << command << ", " << way.name);
      PostMessageW(program().dialog(), WM_SYSCOMMAND, command, 0);
      HWND about = program().WaitForAboutBox(kWait);
      ASSERT_NE(about, nullptr);
      ExpectAboutBoxShown(program(), about);
      way.close(program(), about);
      ASSERT_TRUE(program().WaitForWindowGone(about, kWait));
      EXPECT_TRUE(program().Responsive(kWait));
      EXPECT_TRUE(IsWindowEnabled(program().dialog()));
      EXPECT_EQ(ReadShown(), before);
    }
  }
  EXPECT_TRUE(program().Running());
}

TEST_F(KelvarinDialog, OtherSystemCommandsDoNotOpenTheAboutBox) {
  // Answered at once: a command that opened the box would not return before the box closed.
  DWORD_PTR result = 0;
  EXPECT_NE(SendMessageTimeoutW(program().dialog(), WM_SYSCOMMAND, 0x0020, 0, SMTO_ABORTIFHUNG,
                                3000, &result),
            0);
  EXPECT_EQ(program().WaitForAboutBox(0), nullptr);
  EXPECT_TRUE(IsWindowEnabled(program().dialog()));
  EXPECT_TRUE(program().Running());
}

// The width and height that a PNG file's header gives: the signature, then the IHDR chunk.
struct PngSize {
  bool valid = false;
  long width = 0, height = 0;
};

PngSize ReadPngSize(const std::string& bytes) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {};
  }
  const auto bigEndian = [&bytes](std::size_t at) {
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
  };
  return {true, bigEndian(16), bigEndian(20)};
}

// A picture of the dialog after a conversion (only on Wine's X display), as the screen shows it
// (the X server's frame buffer, read by import): the dialog's frame, and drawn, not one flat
// colour.
TEST_F(KelvarinDialog, ScreenshotAfterConversion) {
  const WorkedConversion& pi = Worked("IntelPi");
  Convert(pi);
  ASSERT_EQ(ReadResults(), Expected(pi));
  const char* target = std::getenv("KELVARIN_SCREENSHOT");
  if (target == nullptr || !RunningUnderWine()) GTEST_SKIP() << "no KELVARIN_SCREENSHOT on Wine";
  DeleteFileW(WindowsPath(target).c_str());  // a picture left by an earlier run proves nothing
  SetForegroundWindow(program().dialog());
  program().Settle();
  RedrawWindow(program().dialog(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  program().Settle();
  RECT frame{};
  ASSERT_TRUE(GetWindowRect(program().dialog(), &frame));
  const long width = frame.right - frame.left;
  const long height = frame.bottom - frame.top;
  const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                           std::to_string(frame.left) + "+" + std::to_string(frame.top);
  const std::string picture = std::string("png:'") + target + "'";
  const std::string command = "import -silent -window root -crop " + crop + " +repage " + picture;
  ASSERT_EQ(RunHostShell(command), 0) << command;

  const PngSize size = ReadPngSize(ReadWholeFile(target));
  ASSERT_TRUE(size.valid) << target << " holds no PNG header";
  EXPECT_EQ(size.width, width);
  EXPECT_EQ(size.height, height);
  // Drawn, the dialog shows its face, the white and greys of its edges and black text (eight
  // colours in Wine's own theme); a window left undrawn, or the bare screen, one or two.
  std::string colours;
  ASSERT_EQ(RunHostShell("convert " + picture + " -format %k info:", colours), 0);
  EXPECT_GE(std::atol(colours.c_str()), 5) << "distinct colours: " << colours;
}

}  // namespace
}  // namespace dialog_test

int main(int argc, char** argv) {
  return dialog_test::RunDialogTests(argc, argv);
}
