// What Kelvarin.exe must hold: texts, both dialog templates, the string table, the icon group and
// the version block, written once as data for the tests that check them; the identifiers and the
// version numbers are the program's own, from resource.h and the generated version header.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "kelvarin_version.h"
#include "resource.h"

namespace dialog_test {

constexpr std::uint16_t kLanguageJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

// The main dialog's two push buttons are the dialog manager's IDOK and IDCANCEL.
constexpr int kIdClose = IDOK;        // "閉じる"
constexpr int kIdConvert = IDCANCEL;  // "変換"

// The radio buttons of each group, by index; the option members hold these indices.
constexpr int kInputTypeButtons[] = {IDC_INPUT_DECIMAL, IDC_INPUT_X86HEX, IDC_INPUT_HFPHEX};
constexpr int kWordOrderButtons[] = {IDC_ORDER_REGISTER, IDC_ORDER_MEMORY};
constexpr int kInputBitsButtons[] = {IDC_BITS_64, IDC_BITS_32};
constexpr int kAllRadioButtons[] = {IDC_INPUT_DECIMAL,  IDC_INPUT_X86HEX, IDC_INPUT_HFPHEX,
                                    IDC_ORDER_REGISTER, IDC_ORDER_MEMORY, IDC_BITS_64,
                                    IDC_BITS_32};
// The six edit boxes: the input first, then the five results.
constexpr int kAllEditBoxes[] = {IDC_INPUT_TEXT, IDC_OUT_DECIMAL, IDC_OUT_X86_64,
                                 IDC_OUT_X86_32, IDC_OUT_HFP_64,  IDC_OUT_HFP_32};

inline constexpr const wchar_t* kConvertCaption = L"実数値　１６進変換";
inline constexpr const wchar_t* kAboutCaption = L"Kelvarinのﾊﾞｰｼﾞｮﾝ情報";
inline constexpr const wchar_t* kAboutMenuText = L"Kelvarin のﾊﾞｰｼﾞｮﾝ情報(&A)...";
inline constexpr const wchar_t* kDialogFont = L"ＭＳ Ｐゴシック";
inline constexpr const wchar_t* kVersionLabel =
    L"Kelvarin Version " KELVARIN_VERSION_MAJOR_MINOR_TEXT;

// A control text is exact, or left to the implementer (then it must not be empty), or an
// ordinal that names a resource.
enum class TextRule { kExact, kNonEmpty, kOrdinal };
struct ExpectedText {
  TextRule rule;
  const wchar_t* text;
  std::uint16_t ordinal;
};
constexpr ExpectedText Exact(const wchar_t* text) {
  return {TextRule::kExact, text, 0};
}
constexpr ExpectedText AnyText() {
  return {TextRule::kNonEmpty, nullptr, 0};
}
constexpr ExpectedText Ordinal(std::uint16_t value) {
  return {TextRule::kOrdinal, nullptr, value};
}

constexpr std::int32_t kNoId = -1;

struct ExpectedControl {
  const wchar_t* windowClass;  // Button, Edit or Static, as an ordinal or by name
  std::int32_t id;
  ExpectedText text;
  std::int16_t x, y, cx, cy;
  std::uint32_t style;
};

struct ExpectedDialog {
  std::uint16_t resourceId;
  bool extended;
  const wchar_t* caption;
  std::int16_t x, y, cx, cy;
  std::uint32_t style;
  std::uint32_t exStyle;
  std::uint16_t pointSize;
  std::uint16_t weight;  // extended templates only
  std::uint8_t italic;   // extended templates only
  std::uint8_t charset;  // extended templates only
  const wchar_t* typeface;
  std::span<const ExpectedControl> controls;
};

extern const ExpectedDialog kConvertDialogTemplate;
extern const ExpectedDialog kAboutBoxTemplate;

struct ExpectedIconImage {
  std::uint8_t width, height;
};
constexpr ExpectedIconImage kIconImages[] = {{32, 32}, {16, 16}};
constexpr std::uint8_t kIconColours = 16;
constexpr std::uint16_t kIconBitsPerPixel = 4;

// The version block's fixed part.
constexpr std::uint16_t kVersionNumbers[] = {KELVARIN_VERSION_NUMBERS};
constexpr std::uint32_t kFileVersionMs =
    std::uint32_t{kVersionNumbers[0]} << 16 | kVersionNumbers[1];
constexpr std::uint32_t kFileVersionLs =
    std::uint32_t{kVersionNumbers[2]} << 16 | kVersionNumbers[3];
constexpr std::uint32_t kFileFlagsMask = 0x3F, kFileFlags = 0;
constexpr std::uint32_t kFileOs = 4;    // VOS__WINDOWS32
constexpr std::uint32_t kFileType = 1;  // VFT_APP
constexpr std::uint32_t kFileSubtype = 0;

inline constexpr const wchar_t* kStringTableName = L"041104B0";
struct ExpectedVersionString {
  const wchar_t* key;
  ExpectedText value;
};
extern const std::span<const ExpectedVersionString> kVersionStrings;
constexpr std::uint16_t kTranslationLanguage = kLanguageJapanese;
constexpr std::uint16_t kTranslationCodePage = 0x04B0;

}  // namespace dialog_test
