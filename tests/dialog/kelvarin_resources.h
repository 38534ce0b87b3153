// What Kelvarin.exe must hold: identifiers, texts, both dialog templates, the string table, the
// icon group and the version block, written once as data for the tests that check them.
#pragma once

#include <cstdint>
#include <span>

namespace dialog_test {

constexpr std::uint16_t kLanguageJapanese = 0x0411;

// Resource numbers.
constexpr std::uint16_t kIddAboutBox = 100;
constexpr std::uint16_t kIdsAboutBox = 101;
constexpr std::uint16_t kIddConvertDialog = 102;
constexpr std::uint16_t kIdrMainFrame = 128;
constexpr std::uint16_t kVersionResource = 1;
constexpr unsigned kIdmAboutBox = 0x0010;

// Control identifiers of the main dialog.
constexpr int kIdClose = 1;    // IDOK, "閉じる"
constexpr int kIdConvert = 2;  // IDCANCEL, "変換"
constexpr int kIdInputDecimal = 1003;
constexpr int kIdInputIntel = 1005;
constexpr int kIdInputNonIntel = 1007;
constexpr int kIdOutDecimal = 1009;
constexpr int kIdInputText = 1010;
constexpr int kIdOutX86Double = 1011;
constexpr int kIdOutX86Single = 1012;
constexpr int kIdOutHfpLong = 1013;
constexpr int kIdOutHfpShort = 1014;
constexpr int kIdOrderRegister = 1017;
constexpr int kIdOrderMemory = 1018;
constexpr int kIdBits64 = 1021;
constexpr int kIdBits32 = 1022;

// The radio buttons of each group, by index; the option members hold these indices.
constexpr int kInputTypeButtons[] = {kIdInputDecimal, kIdInputIntel, kIdInputNonIntel};
constexpr int kWordOrderButtons[] = {kIdOrderRegister, kIdOrderMemory};
constexpr int kInputBitsButtons[] = {kIdBits64, kIdBits32};
constexpr int kAllRadioButtons[] = {kIdInputDecimal,  kIdInputIntel,  kIdInputNonIntel,
                                    kIdOrderRegister, kIdOrderMemory, kIdBits64,
                                    kIdBits32};
// The six edit boxes: the input first, then the five results.
constexpr int kAllEditBoxes[] = {kIdInputText,    kIdOutDecimal, kIdOutX86Double,
                                 kIdOutX86Single, kIdOutHfpLong, kIdOutHfpShort};

inline constexpr const wchar_t* kConvertCaption = L"実数値　１６進変換";
inline constexpr const wchar_t* kAboutCaption = L"Kelvarinのﾊﾞｰｼﾞｮﾝ情報";
inline constexpr const wchar_t* kAboutMenuText = L"Kelvarin のﾊﾞｰｼﾞｮﾝ情報(&A)...";
inline constexpr const wchar_t* kDialogFont = L"ＭＳ Ｐゴシック";
inline constexpr const wchar_t* kVersionLabel = L"Kelvarin Version 1.0";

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
constexpr std::uint32_t kFileVersionMs = 0x00010000, kFileVersionLs = 0x00000001;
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
constexpr std::uint16_t kTranslationLanguage = 0x0411;
constexpr std::uint16_t kTranslationCodePage = 0x04B0;

}  // namespace dialog_test
