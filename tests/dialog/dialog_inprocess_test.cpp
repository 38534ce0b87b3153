// The main dialog run in this process on a thread of its own, looked at from the test thread:
// its system menu (which another process cannot read under Wine), data exchange and its icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "convert_dlg.h"
#include "kelvarin_process.h"
#include "kelvarin_resources.h"
#include "utf8_text.h"
#include "wine_host.h"

namespace dialog_test {
namespace {

constexpr DWORD kWait = 10000;

// Lets the test see the icon that the constructor loaded and call the drag-icon handler.
class ProbedConvertDlg : public CConvertDlg {
 public:
  HICON LoadedIcon() const { return m_hIcon; }
  HCURSOR DragIcon() { return OnQueryDragIcon(); }
};

// DoModal on a thread of its own; the dialog's window is found among that thread's windows.
class RunningDialog {
 public:
  explicit RunningDialog(ProbedConvertDlg& dialog) {
    thread_ = std::thread([this, &dialog] {
      threadId_ = GetCurrentThreadId();
      result_ = dialog.DoModal();
    });
    const ULONGLONG deadline = GetTickCount64() + kWait;
    while (window_ == nullptr && GetTickCount64() < deadline) {
      if (DWORD id = threadId_.load()) {
        EnumThreadWindows(
            id,
            [](HWND window, LPARAM found) {
              if (!IsWindowVisible(window)) return TRUE;
              if (KelvarinProcess::WindowText(window) != kConvertCaption) return TRUE;
              *reinterpret_cast<HWND*>(found) = window;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&window_));
      }
      if (window_ == nullptr) Sleep(10);
    }
  }
  ~RunningDialog() { End(); }

  HWND window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  void Click(int id) const { SendMessageW(Item(id), BM_CLICK, 0, 0); }
  bool Checked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  // Presses the Close button (or ends a dialog that never showed) and waits for DoModal.
  INT_PTR End() {
    if (thread_.joinable()) {
      if (window_ != nullptr) PostMessageW(Item(kIdClose), BM_CLICK, 0, 0);
      thread_.join();
    }
    return result_;
  }

 private:
  std::thread thread_;
  std::atomic<DWORD> threadId_{0};
  INT_PTR result_ = -2;
  HWND window_ = nullptr;
};

std::string Ansi(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length - 1));
  return bytes;
}

TEST(ConvertDialogInProcess, SystemMenuEndsWithSeparatorAndAboutItem) {
  ProbedConvertDlg dialog;
  RunningDialog running(dialog);
  ASSERT_NE(running.window(), nullptr);
  HMENU menu = GetSystemMenu(running.window(), FALSE);
  ASSERT_NE(menu, nullptr);
  const int count = GetMenuItemCount(menu);
  ASSERT_GE(count, 3);  // the platform's own items come first

  MENUITEMINFOW separator{};
  separator.cbSize = sizeof separator;
  separator.fMask = MIIM_FTYPE | MIIM_ID;
  ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(count - 2), TRUE, &separator));
  EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
  EXPECT_EQ(separator.wID, 0u);

  wchar_t text[64] = {};
  MENUITEMINFOW about{};
  about.cbSize = sizeof about;
  about.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
  about.dwTypeData = text;
  about.cch = 64;
  ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(count - 1), TRUE, &about));
  EXPECT_EQ(about.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW), 0u);
  EXPECT_EQ(about.wID, IDM_ABOUTBOX);
  EXPECT_STREQ(text, kAboutMenuText) << Narrow(text);

  // The platform's Close item is still there, and the About item is there once.
  EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
  int aboutItems = 0;
  for (int i = 0; i < count; ++i) {
    if (GetMenuItemID(menu, i) == IDM_ABOUTBOX) ++aboutItems;
  }
  EXPECT_EQ(aboutItems, 1);
  EXPECT_EQ(running.End(), IDOK);
}

// Storing walks each group counting radio buttons only: the group boxes and edit boxes between
// 1007 and the next group mark do not shift the index.
TEST(ConvertDialogInProcess, StoringGivesTheIndexOfEachGroup) {
  struct Case {
    int inputType, order, bits;
  };
  for (const Case& c : {Case{2, 1, 1}, Case{1, 0, 1}, Case{0, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.inputType << ", " << c.order << ", " << c.bits);
    ProbedConvertDlg dialog;
    RunningDialog running(dialog);
    ASSERT_NE(running.window(), nullptr);
    running.Click(kInputTypeButtons[c.inputType]);
    running.Click(kWordOrderButtons[c.order]);
    running.Click(kInputBitsButtons[c.bits]);
    const std::wstring input = L"１６進　C276 A000";  // stored as the ANSI code page writes it
    SendMessageW(running.Item(IDC_INPUT_TEXT), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(input.c_str()));
    // The Close button stores the controls before the dialog ends.
    EXPECT_EQ(running.End(), IDOK);
    EXPECT_EQ(dialog.m_form.m_nInputType, c.inputType);
    EXPECT_EQ(dialog.m_form.m_nWordOrder, c.order);
    EXPECT_EQ(dialog.m_form.m_nInputBits, c.bits);
    EXPECT_EQ(dialog.m_form.m_strInput, Ansi(input));
    EXPECT_EQ(dialog.m_form.m_strDecimal, "");
  }
}

TEST(ConvertDialogInProcess, StoringAGroupWithoutSelectionGivesMinusOne) {
  ProbedConvertDlg dialog;
  RunningDialog running(dialog);
  ASSERT_NE(running.window(), nullptr);
  SendMessageW(running.Item(IDC_INPUT_DECIMAL), BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(running.End(), IDOK);
  EXPECT_EQ(dialog.m_form.m_nInputType, -1);
  EXPECT_EQ(dialog.m_form.m_nWordOrder, 0);
  EXPECT_EQ(dialog.m_form.m_nInputBits, 0);
}

TEST(ConvertDialogInProcess, LoadingShowsTheMembers) {
  ProbedConvertDlg dialog;
  dialog.m_form.m_nInputType = 2;
  dialog.m_form.m_nWordOrder = 1;
  dialog.m_form.m_nInputBits = 1;
  dialog.m_form.m_strInput = "C276 A000";
  dialog.m_form.m_strDecimal = "-118.625000";
  dialog.m_form.m_strX86Double = "0000 0000 A800 C05D";
  dialog.m_form.m_strX86Single = "4000 C2ED";
  dialog.m_form.m_strHfpLong = "C276 A000 0000 0000";
  dialog.m_form.m_strHfpShort = "C276 A000";
  RunningDialog running(dialog);
  ASSERT_NE(running.window(), nullptr);
  for (int id : kAllRadioButtons) {
    const bool selected = id == IDC_INPUT_HFPHEX || id == IDC_ORDER_MEMORY || id == IDC_BITS_32;
    EXPECT_EQ(running.Checked(id), selected) << "radio button " << id;
  }
  // Each member lands in its own box (1011 and 1012, 1013 and 1014 are bound crosswise).
  const std::pair<int, const wchar_t*> shown[] = {
      {IDC_INPUT_TEXT, L"C276 A000"},           {IDC_OUT_DECIMAL, L"-118.625000"},
      {IDC_OUT_X86_64, L"0000 0000 A800 C05D"}, {IDC_OUT_X86_32, L"4000 C2ED"},
      {IDC_OUT_HFP_64, L"C276 A000 0000 0000"}, {IDC_OUT_HFP_32, L"C276 A000"}};
  for (const auto& [id, text] : shown) {
    EXPECT_EQ(KelvarinProcess::WindowText(running.Item(id)), text) << "edit box " << id;
  }
  EXPECT_EQ(running.End(), IDOK);
}

TEST(ConvertDialogInProcess, DragIconIsTheIconTheConstructorLoaded) {
  ProbedConvertDlg dialog;
  const HICON loaded = dialog.LoadedIcon();
  ASSERT_NE(loaded, nullptr);
  // LoadIcon hands out one shared handle per module and resource.
  EXPECT_EQ(loaded, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME)));
  EXPECT_EQ(dialog.DragIcon(), static_cast<HCURSOR>(loaded));
  RunningDialog running(dialog);
  ASSERT_NE(running.window(), nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(running.window(), WM_QUERYDRAGICON, 0, 0)),
            loaded);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(running.window(), WM_GETICON, ICON_BIG, 0)),
            loaded);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(running.window(), WM_GETICON, ICON_SMALL, 0)),
            loaded);
  EXPECT_EQ(running.End(), IDOK);
  EXPECT_EQ(dialog.LoadedIcon(), loaded);
}

// The room an edit box gives its text: the client area less the left and right margins.
int TextRoom(HWND edit) {
  RECT client{};
  GetClientRect(edit, &client);
  const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
  return client.right - client.left - LOWORD(margins) - HIWORD(margins);
}

// The width of a text in the box's own font, as the box draws it.
int TextWidth(HWND edit, const std::wstring& text) {
  HDC dc = GetDC(edit);
  const HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(edit, dc);
  return size.cx;
}

// Of the given characters, the one the box's font draws widest.
wchar_t WidestOf(HWND edit, std::wstring_view characters) {
  wchar_t widest = characters.front();
  for (wchar_t c : characters) {
    if (TextWidth(edit, std::wstring(1, c)) > TextWidth(edit, std::wstring(1, widest))) widest = c;
  }
  return widest;
}

// A text of the form of `pattern` with each x replaced by the character.
std::wstring Filled(std::wstring pattern, wchar_t character) {
  for (wchar_t& c : pattern) {
    if (c == L'x') c = character;
  }
  return pattern;
}

// Every character of the widest text each box shows is in view: the widest 64-bit patterns of
// the worked conversions in the input box and the 64-bit result boxes, any pattern of the widest
// hexadecimal digit in the 32-bit ones, and a decimal result of 20 characters in the decimal box.
// The font and the dots per inch come from the platform (Wine's prefix: tools/wine-run), and the
// boxes' sizes from the template, so a change of either shows here.
TEST(ConvertDialogInProcess, WidestTextsFitTheirBoxes) {
  ProbedConvertDlg dialog;
  RunningDialog running(dialog);
  ASSERT_NE(running.window(), nullptr);
  const std::vector<std::wstring> patterns64 = {L"3FB9 9999 9999 999A", L"C05D A800 0000 0000",
                                                L"4009 21FB 5444 2D18"};
  const auto widest32 = [&](int id) {
    return std::vector<std::wstring>{
        Filled(L"xxxx xxxx", WidestOf(running.Item(id), L"0123456789ABCDEF"))};
  };
  const std::pair<int, std::vector<std::wstring>> boxes[] = {
      {IDC_INPUT_TEXT, patterns64},
      {IDC_OUT_X86_64, patterns64},
      {IDC_OUT_HFP_64, patterns64},
      {IDC_OUT_X86_32, widest32(IDC_OUT_X86_32)},
      {IDC_OUT_HFP_32, widest32(IDC_OUT_HFP_32)},
      {IDC_OUT_DECIMAL, {L"-123456789012.000000"}},
  };
  for (const auto& [id, texts] : boxes) {
    HWND edit = running.Item(id);
    const int room = TextRoom(edit);
    for (const std::wstring& text : texts) {
      const int width = TextWidth(edit, text);
      EXPECT_LE(width, room) << "\"" << Narrow(text) << "\" in edit box " << id << ": " << width
                             << " pixels in " << room;
      std::printf("edit box %d: \"%s\" %d of %d pixels\n", id, Narrow(text).c_str(), width, room);
    }
  }
  EXPECT_EQ(running.End(), IDOK);
}

}  // namespace
}  // namespace dialog_test

int main(int argc, char** argv) {
  return dialog_test::RunDialogTests(argc, argv);
}
