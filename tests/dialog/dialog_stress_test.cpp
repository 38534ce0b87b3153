// Kelvarin.exe under load: long inputs, conversions in a row and the About box opened again and
// again (100,000 characters, 1,000 and 100 times unless the command line asks for less), with the
// results checked, the dialog answering and its memory bounded.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "kelvarin_process.h"
#include "kelvarin_resources.h"
#include "utf8_text.h"
#include "wine_host.h"
#include "worked_conversions.h"

using namespace kelvarin;

namespace dialog_test {
namespace {

constexpr DWORD kWait = 10000;
// Growth allowed over the figures taken after warm-up (the runs measured grow by well under
// 0.1 MiB). In full, a leak of 4 KiB per conversion, or of 40 KiB per About box, goes over it.
constexpr std::size_t kMemoryBound = 4u << 20;

double MiB(std::size_t bytes) {
  return static_cast<double>(bytes) / (1u << 20);
}

class KelvarinStress : public testing::Test {
 protected:
  void SetUp() override {
    program_ = std::make_unique<KelvarinProcess>(KelvarinPath());
    ASSERT_NE(program_->dialog(), nullptr) << program_->error();
  }

  KelvarinProcess& program() { return *program_; }

  // Converts with options clicked and text set; true when all five results are right.
  bool Convert(const WorkedConversion& c, const std::wstring& input) {
    program_->Click(kInputTypeButtons[c.inputType]);
    program_->Click(kInputBitsButtons[c.bits]);
    program_->Click(kWordOrderButtons[c.order]);
    program_->SetText(IDC_INPUT_TEXT, input);
    program_->Click(kIdConvert);
    return ShowsResults(c.results);
  }
  bool Convert(const WorkedConversion& c) { return Convert(c, Widen(c.input)); }

  bool ShowsResults(const FiveResults& r) const {
    return program_->Text(IDC_OUT_DECIMAL) == Widen(r.decimal) &&
           program_->Text(IDC_OUT_X86_64) == Widen(r.x86Double) &&
           program_->Text(IDC_OUT_X86_32) == Widen(r.x86Single) &&
           program_->Text(IDC_OUT_HFP_64) == Widen(r.hfpLong) &&
           program_->Text(IDC_OUT_HFP_32) == Widen(r.hfpShort);
  }

  MemoryFigures Baseline() {
    const MemoryFigures figures = program_->Memory();
    EXPECT_TRUE(figures.valid) << "K32GetProcessMemoryInfo failed with " << GetLastError();
    return figures;
  }

  void ExpectBounded(const char* what, const MemoryFigures& before, double milliseconds) {
    const MemoryFigures after = program_->Memory();
    ASSERT_TRUE(after.valid);
    std::printf(
        "stress %s: %.0f ms; working set %.2f -> %.2f MiB, private %.2f -> %.2f MiB "
        "(bound +%.0f MiB)\n",
        what, milliseconds, MiB(before.workingSet), MiB(after.workingSet), MiB(before.privateBytes),
        MiB(after.privateBytes), MiB(kMemoryBound));
    EXPECT_LE(after.workingSet, before.workingSet + kMemoryBound);
    EXPECT_LE(after.privateBytes, before.privateBytes + kMemoryBound);
  }

  std::unique_ptr<KelvarinProcess> program_;
};

double Since(ULONGLONG start) {
  return static_cast<double>(GetTickCount64() - start);
}

TEST_F(KelvarinStress, LongInputs) {
  // The number at the start and zeros to the end; the pattern after blanks; a pattern followed by
  // groups that are read past and ignored.
  const WorkedConversion& one = Worked("DecimalOne");
  const WorkedConversion& pi = Worked("IntelPi");
  const WorkedConversion& fifthGroup = Worked("IntelFifthGroupIgnored");
  const std::wstring piInput = Widen(pi.input);
  const auto longLength = static_cast<std::size_t>(GetStressCounts().inputLength);
  ASSERT_GE(longLength, 64u) << "too short to hold the patterns and be long";
  std::wstring zeros = L"1." + std::wstring(longLength - 2, L'0');
  std::wstring blanks = std::wstring(longLength - piInput.size(), L' ') + piInput;
  std::wstring groups = L"3FF0 0000 0000 0000";
  while (groups.size() < longLength) groups += L" FFFF";
  groups.resize(longLength);
  struct Case {
    const WorkedConversion* c;
    const std::wstring* input;
  };
  const Case cases[] = {{&one, &zeros}, {&pi, &blanks}, {&fifthGroup, &groups}};

  // Wine's edit control lays out a long single line slowly (seconds each time the text is set),
  // so the warm-up is one such conversion and each case runs once.
  ASSERT_TRUE(Convert(*cases[0].c, *cases[0].input));
  const MemoryFigures before = Baseline();
  const ULONGLONG start = GetTickCount64();
  double typing = 0, converting = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(Narrow(k.input->substr(0, 24)));
    program().Click(kInputTypeButtons[k.c->inputType]);
    program().Click(kInputBitsButtons[k.c->bits]);
    program().Click(kWordOrderButtons[k.c->order]);
    ULONGLONG step = GetTickCount64();
    program().SetText(IDC_INPUT_TEXT, *k.input);
    typing += Since(step);
    step = GetTickCount64();
    program().Click(kIdConvert);
    converting += Since(step);
    const FiveResults& r = k.c->results;
    EXPECT_EQ(program().Text(IDC_OUT_DECIMAL), Widen(r.decimal));
    EXPECT_EQ(program().Text(IDC_OUT_X86_64), Widen(r.x86Double));
    EXPECT_EQ(program().Text(IDC_OUT_X86_32), Widen(r.x86Single));
    EXPECT_EQ(program().Text(IDC_OUT_HFP_64), Widen(r.hfpLong));
    EXPECT_EQ(program().Text(IDC_OUT_HFP_32), Widen(r.hfpShort));
    // The whole text went into the form state and came back into the box.
    EXPECT_TRUE(program().Text(IDC_INPUT_TEXT) == *k.input);
    EXPECT_TRUE(program().Responsive(kWait));
  }
  const double elapsed = Since(start);
  std::printf(
      "stress long input: %zu conversions of %zu characters; setting the text %.0f ms, "
      "converting %.0f ms each\n",
      std::size(cases), longLength, typing / std::size(cases), converting / std::size(cases));
  ExpectBounded("long input", before, elapsed);
}

TEST_F(KelvarinStress, ConversionsInARow) {
  for (const WorkedConversion& c : kWorkedConversions) ASSERT_TRUE(Convert(c)) << c.name;
  const MemoryFigures before = Baseline();
  const ULONGLONG start = GetTickCount64();
  const int conversions = GetStressCounts().conversions;
  int wrong = 0;
  for (int i = 0; i < conversions; ++i) {
    const WorkedConversion& c =
        kWorkedConversions[static_cast<std::size_t>(i) % kWorkedConversions.size()];
    if (!Convert(c)) {
      ++wrong;
      ADD_FAILURE() << "conversion " << i << ", " << c.name;
    }
    if (i % 100 == 99) {
      ASSERT_TRUE(program().Responsive(kWait)) << "after " << i + 1;
    }
  }
  const double elapsed = Since(start);
  EXPECT_EQ(wrong, 0);
  std::printf("stress conversions: %d in %.0f ms, %.2f ms each\n", conversions, elapsed,
              elapsed / conversions);
  ExpectBounded("conversions", before, elapsed);
}

// On Xvfb, which runs no window manager, Wine waits 2 s for one to withdraw each closed box, so
// this run takes minutes there; the time is Wine's, not the dialog's.
TEST_F(KelvarinStress, AboutBoxAgainAndAgain) {
  const WorkedConversion& c = Worked("NonIntelShortMemory");
  ASSERT_TRUE(Convert(c));
  const std::wstring input = program().Text(IDC_INPUT_TEXT);
  auto openAndClose = [&](int i) {
    PostMessageW(program().dialog(), WM_SYSCOMMAND, IDM_ABOUTBOX | static_cast<unsigned>(i % 16),
                 0);
    HWND about = program().WaitForAboutBox(kWait);
    if (about == nullptr) return false;
    switch (i % 4) {
      case 0:
        SendMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
        break;
      case 1:
        program().PressKey(VK_RETURN);
        break;
      case 2:
        program().PressKey(VK_ESCAPE);
        break;
      default:
        PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    return program().WaitForWindowGone(about, kWait) && program().Responsive(kWait);
  };
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(openAndClose(i));  // warm-up
  const MemoryFigures before = Baseline();
  const ULONGLONG start = GetTickCount64();
  const int openings = GetStressCounts().aboutBoxes;
  for (int i = 0; i < openings; ++i) ASSERT_TRUE(openAndClose(i)) << "opening " << i;
  const double elapsed = Since(start);
  std::printf("stress About box: %d openings in %.0f ms, %.1f ms each\n", openings, elapsed,
              elapsed / openings);
  // The main dialog kept its input, options and results.
  EXPECT_EQ(program().Text(IDC_INPUT_TEXT), input);
  EXPECT_TRUE(ShowsResults(c.results));
  EXPECT_TRUE(program().Checked(IDC_INPUT_HFPHEX) && program().Checked(IDC_BITS_32) &&
              program().Checked(IDC_ORDER_MEMORY));
  ExpectBounded("About box", before, elapsed);
}

}  // namespace
}  // namespace dialog_test
