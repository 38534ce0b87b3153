// The worked conversions of the conversion command, row by row, and its further edges.
#include "worked_conversions.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kelvarin {

namespace {

// Holds named conversion rows, each pairing options and an input text with the five result texts
// expected for it, and hands them out as read-only spans or by name. Results that several rows
// expect are constants, so different spellings of one value are held to the same five texts. Two
// source arrays are joined at compile time into one table, worked rows first, and the spans are
// views cut from that table. The name lookup scans the same table, so a row found by name and the
// same row met through a span are one object.
constexpr FiveResults kOne{"1.000000", "3FF0 0000 0000 0000", "3F80 0000", "4110 0000 0000 0000",
                           "4110 0000"};
// Every bit is clear in all four hexadecimal texts. Negative zero cannot share this constant,
// because its x86 results carry the sign bit, as 8000 0000; that row spells out its own five
// texts.
constexpr FiveResults kZero{"0.000000", "0000 0000 0000 0000", "0000 0000", "0000 0000 0000 0000",
                            "0000 0000"};
// The two short forms end differently. x86 single rounds to nearest, so CCCC CCCC... ends in CCCD,
// while the short HFP text is the first two groups of the long one, cut off: 4019 9999, although
// the next digit is 9.
constexpr FiveResults kTenth{"0.100000", "3FB9 9999 9999 999A", "3DCC CCCD", "4019 9999 9999 999A",
                             "4019 9999"};
// HFP counts in powers of 16 with an excess of 64. In 4264 the characteristic is 42 hex, 66, so
// the fraction 64 hex / 256 is scaled by 16 squared: 100 / 256 * 256 = 100.
constexpr FiveResults kHundred{"100.000000", "4059 0000 0000 0000", "42C8 0000",
                               "4264 0000 0000 0000", "4264 0000"};
// Pi shows the same contrast as a tenth: the single is rounded up to 0FDB, while the short HFP
// text stops at 43F6 although the digits after it are A888.
constexpr FiveResults kPi{"3.141593", "4009 21FB 5444 2D18", "4049 0FDB", "4132 43F6 A888 5A30",
                          "4132 43F6"};

// Memory order reverses the 16-bit words of the x86 texts only, on input and output; the HFP texts
// stay as they are, so -2.5 gives 0000 C020 beside C128 0000. A hexadecimal group takes at most
// four digits, is padded on the left, and absent groups count as zero: 12345 reads as 1234 0005. A
// 32-bit x86 input is widened exactly, which is why 3DCC CCCD gives the double 3FB9 9999 A000 0000
// and not the double nearest to 0.1.
constexpr WorkedConversion kWorked[] = {
    // The bit length does not matter to decimal input; both lengths are used.
    {"DecimalOne", kInputDecimal, kBits64, kOrderRegister, "1", kOne},
    {"DecimalMinusTwoAndAHalfMemory",
     kInputDecimal,
     kBits32,
     kOrderMemory,
     "-2.5",
     {"-2.500000", "0000 0000 0000 C004", "0000 C020", "C128 0000 0000 0000", "C128 0000"}},
    {"DecimalTenth", kInputDecimal, kBits64, kOrderRegister, "0.1", kTenth},
    {"DecimalHundredAmongBlanksAndLetters", kInputDecimal, kBits32, kOrderRegister, "  100xyz",
     kHundred},
    {"DecimalCommaEndsTheNumber", kInputDecimal, kBits64, kOrderRegister, "1,5", kOne},
    {"IntelPi", kInputIntel, kBits64, kOrderRegister, "4009 21FB 5444 2D18", kPi},
    {"IntelPiMemory",
     kInputIntel,
     kBits64,
     kOrderMemory,
     "2D18 5444 21FB 4009",
     {"3.141593", "2D18 5444 21FB 4009", "0FDB 4049", "4132 43F6 A888 5A30", "4132 43F6"}},
    {"IntelOneGroup", kInputIntel, kBits64, kOrderRegister, "3FF0", kOne},
    {"IntelTwoGroupsUnspaced", kInputIntel, kBits64, kOrderRegister, "3FF00000", kOne},
    {"IntelShortLowerCaseGroups", kInputIntel, kBits64, kOrderRegister, "3ff0 0 0 0", kOne},
    {"IntelLettersEndTheReading", kInputIntel, kBits64, kOrderRegister, "3FF0 XYZ 1234 5678", kOne},
    {"Intel32One", kInputIntel, kBits32, kOrderRegister, "3F80 0000", kOne},
    {"Intel32OneMemory",
     kInputIntel,
     kBits32,
     kOrderMemory,
     "0000 3F80",
     {"1.000000", "0000 0000 0000 3FF0", "0000 3F80", "4110 0000 0000 0000", "4110 0000"}},
    {"Intel32Tenth",
     kInputIntel,
     kBits32,
     kOrderRegister,
     "3DCC CCCD",
     {"0.100000", "3FB9 9999 A000 0000", "3DCC CCCD", "4019 9999 A000 0000", "4019 9999"}},
    {"Intel32FiveDigitGroup",
     kInputIntel,
     kBits32,
     kOrderRegister,
     "12345",
     {"0.000000", "3A46 8000 A000 0000", "1234 0005", "2A2D 0001 4000 0000", "2A2D 0001"}},
    {"NonIntelLong",
     kInputNonIntel,
     kBits64,
     kOrderRegister,
     "C276 A000 0000 0000",
     {"-118.625000", "C05D A800 0000 0000", "C2ED 4000", "C276 A000 0000 0000", "C276 A000"}},
    {"NonIntelShortMemory",
     kInputNonIntel,
     kBits32,
     kOrderMemory,
     "C276 A000",
     {"-118.625000", "0000 0000 A800 C05D", "4000 C2ED", "C276 A000 0000 0000", "C276 A000"}},
    {"NonIntelShortOneGroup", kInputNonIntel, kBits32, kOrderRegister, "4110", kOne},
    {"NonIntelLongTenth", kInputNonIntel, kBits64, kOrderRegister, "4019 9999 9999 999A", kTenth},
};

// These rows pin the limits of each format. A magnitude beyond the HFP range, such as 1e300, gives
// the largest HFP number with its sign kept, and infinity does the same; a NaN gives 7FFF FFFF
// whatever its sign. The single overflows to infinity on its own, while the double may still be
// finite. A signalling NaN comes out quiet with its low bits kept: 7FF0 0000 0000 0001 becomes
// 7FF8 0000 0000 0001. The fixed six decimals can show 0.000000 for a value that is not zero, as
// for 1e-7.
constexpr WorkedConversion kFurther[] = {
    {"DecimalBlanksOnly", kInputDecimal, kBits64, kOrderRegister, "   ",
     kZero},  // blanks alone are not empty: they read as 0
    {"DecimalLettersOnly", kInputDecimal, kBits64, kOrderRegister, "xyz", kZero},
    {"DecimalFullWidthDigit", kInputDecimal, kBits64, kOrderRegister, "\xEF\xBC\x91",
     kZero},  // U+FF11 is not a digit
    // Two worked texts again with the other bit length, which decimal input does not heed.
    {"DecimalHundredAmongBlanksAndLetters64", kInputDecimal, kBits64, kOrderRegister, "  100xyz",
     kHundred},
    {"DecimalCommaEndsTheNumber32", kInputDecimal, kBits32, kOrderRegister, "1,5", kOne},
    {"DecimalMinusZero",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "-0",
     {"-0.000000", "8000 0000 0000 0000", "8000 0000", "0000 0000 0000 0000", "0000 0000"}},
    {"DecimalTenToTheMinusSeven",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "1e-7",
     {"0.000000", "3E7A D7F2 9ABC AF48", "33D6 BF95", "3B1A D7F2 9ABC AF48", "3B1A D7F2"}},
    {"DecimalTenToThe300",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "1e300",
     {"10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750"
      "80447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233"
      "79478809005936895323497079994508111903896764088007465274278014249457925878882005684283811566"
      "9472196386865459400540160.000000",
      "7E37 E43C 8800 759C", "7F80 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"}},
    {"DecimalOverflowToInfinity",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "1e999",
     {"inf", "7FF0 0000 0000 0000", "7F80 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"}},
    {"DecimalMinusInfinity",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "-infinity",
     {"-inf", "FFF0 0000 0000 0000", "FF80 0000", "FFFF FFFF FFFF FFFF", "FFFF FFFF"}},
    {"DecimalNan",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "nan",
     {"nan", "7FF8 0000 0000 0000", "7FC0 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"}},
    {"DecimalMinusNan",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "-nan",
     {"-nan", "FFF8 0000 0000 0000", "FFC0 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"}},
    {"DecimalHexadecimalFloat",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "0x1.8p1",
     {"3.000000", "4008 0000 0000 0000", "4040 0000", "4130 0000 0000 0000", "4130 0000"}},
    {"IntelSixteenDigitsUnspaced", kInputIntel, kBits64, kOrderRegister, "3FF0000000000000", kOne},
    {"IntelFifthGroupIgnored", kInputIntel, kBits64, kOrderRegister, "3FF0 0000 0000 0000 1234",
     kOne},
    {"IntelIdeographicSpaceEndsTheReading", kInputIntel, kBits64, kOrderRegister,
     "3FF0\xE3\x80\x80"
     "0000",
     kOne},  // U+3000 is no blank to the reading
    {"IntelOneGroupMemory",
     kInputIntel,
     kBits64,
     kOrderMemory,
     "3FF0",
     {"0.000000", "3FF0 0000 0000 0000", "0000 0000", "0000 0000 0000 0000",
      "0000 0000"}},  // word 0 only: a binary64 subnormal
    {"IntelSignallingNan",
     kInputIntel,
     kBits64,
     kOrderRegister,
     "7FF0 0000 0000 0001",
     {"nan", "7FF8 0000 0000 0001", "7FC0 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"}},
    {"Intel32Subnormal",
     kInputIntel,
     kBits32,
     kOrderRegister,
     "0000 3F80",
     {"0.000000", "377F C000 0000 0000", "0000 3F80", "1F1F C000 0000 0000", "1F1F C000"}},
    {"NonIntelCharacteristicZero", kInputNonIntel, kBits64, kOrderRegister, "41",
     kZero},  // word 0041: characteristic 0 reads as zero
    // Read correctly rounded on every build; the Windows C run-time's "%lf" was an ulp out.
    {"DecimalRoundedUp",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "5.762445326422463e+115",
     {"57624453264224634372757259134071833751326242754087863306466995047010057241656180936022518278"
      "701582421004664705122304.000000",
      "57F7 664C 4C7B 7E0D", "7F80 0000", "7FFF FFFF FFFF FFFF", "7FFF FFFF"}},
    {"DecimalRoundedDown",
     kInputDecimal,
     kBits64,
     kOrderRegister,
     "-2.767812163830921e+78",
     {"-2767812163830920794344779007257565059709254348202226047825218424191745517420544.000000",
      "D037 E73E 2B4C 4A87", "FF80 0000", "FFFF FFFF FFFF FFFF", "FFFF FFFF"}},
    {"NonIntelLongMemoryTruncated",
     kInputNonIntel,
     kBits64,
     kOrderMemory,
     "4180 0000 0000 0001",
     {"8.000000", "0000 0000 0000 4020", "0000 4100", "4180 0000 0000 0001",
      "4180 0000"}},  // binary64 truncates the last bit
};

// One array, so that the whole table is one span too.
constexpr auto kTable = [] {
  // The size is taken from both source arrays, so a row added to either needs no change here.
  // Since this runs in a constant expression, a write past the end would fail to compile.
  std::array<WorkedConversion, std::size(kWorked) + std::size(kFurther)> all{};
  std::size_t i = 0;
  // The worked rows must go in first: the spans below split the table at the size of kWorked, and
  // the other order would put rows in the wrong group.
  for (const WorkedConversion& row : kWorked) all[i++] = row;
  // The index carries on from the first loop, so with 19 worked rows the first further edge lands
  // at index 19.
  for (const WorkedConversion& row : kFurther) all[i++] = row;
  return all;
}();

}  // namespace

// The table has internal linkage, so other sources reach it through these spans. Constant
// initialisation means they are already set when another source's dynamic initialisers run,
// whatever the order of those.
constinit const std::span<const WorkedConversion> kAllConversions = kTable;
constinit const std::span<const WorkedConversion> kWorkedConversions =
    std::span(kTable).first(std::size(kWorked));
// Without a count, subspan runs to the end of the table, so this span and the one above cover each
// row exactly once.
constinit const std::span<const WorkedConversion> kFurtherEdges =
    std::span(kTable).subspan(std::size(kWorked));

// The reference points into the static table and stays valid for the whole run. Row names must
// stay unique, as the first match in table order wins and would hide a later row of the same name.
const WorkedConversion& Worked(std::string_view name) {
  for (const WorkedConversion& row : kTable) {
    // The string view makes this a comparison of characters, not of pointers, and it is exact,
    // including case.
    if (row.name == name) return row;
  }
  // The name is copied into a string because a string view cannot be appended to a literal with
  // plus; the message then shows which name was asked for.
  throw std::invalid_argument("no worked conversion is named " + std::string(name));
}

}  // namespace kelvarin
