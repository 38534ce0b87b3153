// The two dialog templates and the version strings of Kelvarin.exe, control by control.
#include "kelvarin_resources.h"

namespace dialog_test {
namespace {

// Each row follows the field order of ExpectedControl: class, id, text, x, y, cx, cy, style, with
// positions in dialog units rather than pixels. Several rows share kNoId, so an id does not always
// pick out one row. Exact(L"") demands an empty text, whereas AnyText refuses one.
constexpr ExpectedControl kConvertControls[] = {
    {L"Button", kIdClose, Exact(L"閉じる"), 265, 180, 50, 15, 0x50010001},
    {L"Button", IDC_GROUP_INPUT_TYPE, Exact(L"入力タイプ"), 5, 5, 165, 60, 0x50010007},
    {L"Button", IDC_INPUT_DECIMAL, Exact(L"（１０進数）　実数値"), 15, 15, 85, 13, 0x50020009},
    {L"Button", IDC_INPUT_X86HEX, Exact(L"（１６進数）　intel x86 FPU 形式 浮動小数"), 15, 31, 136,
     10, 0x50000009},
    {L"Button", IDC_INPUT_HFPHEX, Exact(L"（１６進数）　非intel x86 FPU 形式 浮動小数"), 15, 45,
     143, 10, 0x50000009},
    {L"Button", IDC_GROUP_BITS, Exact(L"１６進数　入力ビット長"), 5, 71, 165, 30, 0x50010007},
    {L"Button", kNoId, Exact(L"変換結果"), 180, 5, 135, 170, 0x50000007},
    {L"Edit", IDC_OUT_DECIMAL, Exact(L""), 240, 15, 70, 14, 0x50800882},
    {L"Edit", IDC_INPUT_TEXT, Exact(L""), 15, 155, 70, 14, 0x50810082},
    {L"Static", kNoId, Exact(L"１０進　実数値"), 190, 20, 45, 10, 0x50020000},
    {L"Static", kNoId, Exact(L"１６進　浮動小数　intel x86 FPU 形式"), 190, 45, 120, 10,
     0x50020000},
    {L"Static", kNoId, Exact(L"64 Bits"), 210, 61, 25, 10, 0x50020000},
    {L"Edit", IDC_OUT_X86_64, Exact(L""), 240, 55, 70, 14, 0x50800880},
    {L"Edit", IDC_OUT_X86_32, Exact(L""), 240, 71, 70, 14, 0x50800880},
    {L"Edit", IDC_OUT_HFP_64, Exact(L""), 240, 110, 70, 14, 0x50800880},
    {L"Edit", IDC_OUT_HFP_32, Exact(L""), 240, 125, 70, 14, 0x50800880},
    {L"Static", kNoId, Exact(L"32 Bits"), 210, 75, 25, 10, 0x50020000},
    {L"Static", kNoId, Exact(L"64 Bits"), 210, 115, 25, 10, 0x50020000},
    {L"Static", kNoId, Exact(L"32 Bits"), 210, 130, 25, 10, 0x50020000},
    {L"Static", kNoId, Exact(L"１６進　浮動小数　非intel x86 FPU 形式"), 190, 100, 120, 10,
     0x50020000},
    {L"Button", kIdConvert, Exact(L"変換"), 115, 155, 50, 15, 0x50010001},
    {L"Button", kNoId, Exact(L"変換前　入力値"), 5, 141, 165, 35, 0x50000007},
    {L"Button", IDC_ORDER_REGISTER, Exact(L"レジスタ格納形式"), 15, 121, 67, 10, 0x50020009},
    {L"Button", IDC_ORDER_MEMORY, Exact(L"メモリ格納形式"), 95, 121, 60, 10, 0x50000009},
    {L"Button", IDC_GROUP_ORDER, Exact(L"intel １６進数　バイト配置　形式"), 5, 105, 165, 30,
     0x50010007},
    {L"Button", IDC_BITS_64, Exact(L"64Bits (倍精度)"), 15, 85, 62, 10, 0x50020009},
    {L"Button", IDC_BITS_32, Exact(L"32Bits(単精度)"), 95, 85, 60, 10, 0x50000009},
    {L"Static", kNoId, AnyText(), 5, 185, 145, 10, 0x50020000},  // the version line
};

// The first row's text is an ordinal naming a resource, not words to display. The version label is
// put together from the version header, so a new version number needs no change here.
constexpr ExpectedControl kAboutControls[] = {
    {L"Static", kNoId, Ordinal(IDR_MAINFRAME), 11, 17, 20, 20, 0x50000003},
    {L"Static", kNoId, Exact(kVersionLabel), 40, 10, 119, 8, 0x50020080},
    {L"Static", kNoId, Exact(L"Copyright (C) 2026 Kelvarin contributors"), 40, 25, 119, 8,
     0x50020000},
    {L"Button", kIdClose, Exact(L"OK"), 178, 7, 50, 14, 0x50030001},
};

// The empty wide literal in front of the version macro joins with it into one wide string.
// FileVersion and ProductVersion use the same macro and so change together. The half-width
// katakana are different characters from the full-width ones and must stay as they are for an
// exact match.
constexpr ExpectedVersionString kStrings[] = {
    {L"CompanyName", Exact(L"")},
    {L"FileDescription", Exact(L"Kelvarin MFC ｱﾌﾟﾘｹｰｼｮﾝ")},
    {L"FileVersion", Exact(L"" KELVARIN_VERSION_NUMBERS_TEXT)},
    {L"InternalName", Exact(L"Kelvarin")},
    {L"LegalCopyright", Exact(L"Copyright (C) 2026 Kelvarin contributors")},
    {L"LegalTrademarks", Exact(L"")},
    {L"OriginalFilename", Exact(L"Kelvarin.exe")},
    {L"ProductName", Exact(L"Kelvarin ｱﾌﾟﾘｹｰｼｮﾝ")},
    {L"ProductVersion", Exact(L"" KELVARIN_VERSION_NUMBERS_TEXT)},
};

}  // namespace

// The values are positional and must keep the order of ExpectedDialog; two neighbours of the same
// type, such as cx and cy, could be swapped without a compile error. The controls member is a span
// over the array above, so a row added there is counted without any change here. The size leaves a
// small margin: the close button ends at 265 + 50 = 315 of 319 across and 180 + 15 = 195 of 199
// down.
const ExpectedDialog kConvertDialogTemplate = {IDD_CONVERT_DIALOG,
                                               true,
                                               kConvertCaption,
                                               0,
                                               0,
                                               319,
                                               199,
                                               0x90C800C0,
                                               0x00040000,
                                               9,
                                               0,
                                               0,
                                               1,
                                               kDialogFont,
                                               kConvertControls};

// This one is a plain template, which has no weight, italic or charset fields, so the three zeros
// before the typeface are only placeholders.
const ExpectedDialog kAboutBoxTemplate = {
    IDD_ABOUTBOX, false,         kAboutCaption, 0, 0, 235, 55, 0x80C800C0, 0, 9, 0, 0, 0,
    kDialogFont,  kAboutControls};

// The array is private to this file, so other files reach it through this span, which carries the
// length with it. The extern declaration in the header is what gives the const object external
// linkage.
const std::span<const ExpectedVersionString> kVersionStrings = kStrings;

}  // namespace dialog_test
