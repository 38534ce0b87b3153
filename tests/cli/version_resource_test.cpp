// kelvarin-cli.exe's version resource, as Windows reads it: the project's version numbers, the
// command's description and LICENSE's copyright notice.
// Usage: version_resource_test PROGRAM
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kelvarin_version.h"

namespace {

// Set by main before the tests run, and read by each test's SetUp.
std::wstring g_program;

// Widens char by char without a code page, which leaves ASCII text as it is.
std::wstring Wide(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Loads the resource afresh for each test. VerQueryValueW returns pointers into block_, so they
// hold only while block_ is neither resized nor destroyed.
class CliVersionResource : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(g_program.c_str(), &ignored);
    // A fatal failure in SetUp keeps the test's body from running on an empty block.
    ASSERT_NE(size, 0u) << "no version resource in the program";
    block_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(g_program.c_str(), 0, size, block_.data()));
  }

  // The key's 0409 and 04B0 are the language and code page in hexadecimal, and 0x04B0 is the 1200
  // that the translation test expects. A missing string is recorded as a failure and returned
  // empty.
  std::wstring Text(const wchar_t* key) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block_.data(), path.c_str(), &value, &length) || value == nullptr) {
      ADD_FAILURE() << "no string " << std::string(path.begin(), path.end());
      return {};
    }
    return static_cast<const wchar_t*>(value);
  }

  std::vector<unsigned char> block_;
};

TEST_F(CliVersionResource, FixedPartHoldsTheProjectVersion) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\", &value, &length));
  // The size is checked before the cast, so the fields read below lie within the value.
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const WORD numbers[] = {KELVARIN_VERSION_NUMBERS};
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), numbers[0]);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), numbers[1]);
  EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), numbers[2]);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), numbers[3]);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(CliVersionResource, StringsNameTheCommand) {
  EXPECT_EQ(Text(L"FileDescription"), L"Kelvarin command line");
  EXPECT_EQ(Text(L"FileVersion"), Wide(KELVARIN_VERSION_NUMBERS_TEXT));
  EXPECT_EQ(Text(L"ProductVersion"), Wide(KELVARIN_VERSION_NUMBERS_TEXT));
  EXPECT_EQ(Text(L"OriginalFilename"), L"kelvarin-cli.exe");
  EXPECT_EQ(Text(L"LegalCopyright"), L"Copyright (C) 2026 Kelvarin contributors");
}

TEST_F(CliVersionResource, TranslationIsEnglishInUnicode) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\VarFileInfo\\Translation", &value, &length));
  // Four bytes are one pair of WORDs, so exactly one translation is listed.
  ASSERT_EQ(length, 4u);
  const auto* translation = static_cast<const WORD*>(value);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has already taken its own flags out of argv, so only the program's path should
  // remain.
  if (argc != 2) {
    std::fprintf(stderr, "usage: version_resource_test PROGRAM\n");
    return 2;
  }
  g_program = Wide(argv[1]);
  return RUN_ALL_TESTS();
}
