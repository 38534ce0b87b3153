// The worked conversions of the conversion command, row by row, and a few further edges.
#include "worked_conversions.h"

namespace dialog_test {
namespace {

// Indices of the dialog's option groups, as the struct in the header lists them. All are plain
// ints, so the compiler would accept them in the wrong column: the sequence is inputType, bits,
// order.
constexpr int kDecimal = 0, kIntel = 1, kNonIntel = 2;
constexpr int k64 = 0, k32 = 1;
constexpr int kRegister = 0, kMemory = 1;

// Expands to the five result strings in field order, decimal to hfpShort. The x86 words are in
// register order, so only kRegister rows can use it; the memory row for 1.0 writes out 0000 0000
// 0000 3FF0 itself.
#define KELVARIN_ONE \
  L"1.000000", L"3FF0 0000 0000 0000", L"3F80 0000", L"4110 0000 0000 0000", L"4110 0000"
// All words are equal, so this set reads the same in register and in memory order.
#define KELVARIN_ZERO \
  L"0.000000", L"0000 0000 0000 0000", L"0000 0000", L"0000 0000 0000 0000", L"0000 0000"

// Memory order turns round the words of the x86 results only: -2.5 ends in C004 there, while its
// System/360 result still starts with C128. A short last word is filled with zeros from the left,
// so 12345 becomes 1234 0005, and absent words count as zero.
constexpr WorkedConversion kRows[] = {
    // The bit length does not matter to decimal input; both lengths are used.
    {kDecimal, k64, kRegister, L"1", KELVARIN_ONE},
    {kDecimal, k32, kMemory, L"-2.5", L"-2.500000", L"0000 0000 0000 C004", L"0000 C020",
     L"C128 0000 0000 0000", L"C128 0000"},
    {kDecimal, k64, kRegister, L"0.1", L"0.100000", L"3FB9 9999 9999 999A", L"3DCC CCCD",
     L"4019 9999 9999 999A", L"4019 9999"},
    {kDecimal, k32, kRegister, L"  100xyz", L"100.000000", L"4059 0000 0000 0000", L"42C8 0000",
     L"4264 0000 0000 0000", L"4264 0000"},
    {kDecimal, k64, kRegister, L"1,5", KELVARIN_ONE},
    {kIntel, k64, kRegister, L"4009 21FB 5444 2D18", L"3.141593", L"4009 21FB 5444 2D18",
     L"4049 0FDB", L"4132 43F6 A888 5A30", L"4132 43F6"},
    {kIntel, k64, kMemory, L"2D18 5444 21FB 4009", L"3.141593", L"2D18 5444 21FB 4009",
     L"0FDB 4049", L"4132 43F6 A888 5A30", L"4132 43F6"},
    {kIntel, k64, kRegister, L"3FF0", KELVARIN_ONE},
    {kIntel, k64, kRegister, L"3FF00000", KELVARIN_ONE},
    {kIntel, k64, kRegister, L"3ff0 0 0 0", KELVARIN_ONE},
    {kIntel, k64, kRegister, L"3FF0 XYZ 1234 5678", KELVARIN_ONE},
    {kIntel, k32, kRegister, L"3F80 0000", KELVARIN_ONE},
    {kIntel, k32, kMemory, L"0000 3F80", L"1.000000", L"0000 0000 0000 3FF0", L"0000 3F80",
     L"4110 0000 0000 0000", L"4110 0000"},
    {kIntel, k32, kRegister, L"3DCC CCCD", L"0.100000", L"3FB9 9999 A000 0000", L"3DCC CCCD",
     L"4019 9999 A000 0000", L"4019 9999"},
    {kIntel, k32, kRegister, L"12345", L"0.000000", L"3A46 8000 A000 0000", L"1234 0005",
     L"2A2D 0001 4000 0000", L"2A2D 0001"},
    {kNonIntel, k64, kRegister, L"C276 A000 0000 0000", L"-118.625000", L"C05D A800 0000 0000",
     L"C2ED 4000", L"C276 A000 0000 0000", L"C276 A000"},
    {kNonIntel, k32, kMemory, L"C276 A000", L"-118.625000", L"0000 0000 A800 C05D", L"4000 C2ED",
     L"C276 A000 0000 0000", L"C276 A000"},
    {kNonIntel, k32, kRegister, L"4110", KELVARIN_ONE},
    {kNonIntel, k64, kRegister, L"4019 9999 9999 999A", L"0.100000", L"3FB9 9999 9999 999A",
     L"3DCC CCCD", L"4019 9999 9999 999A", L"4019 9999"},
};

// 1e300 is finite in binary64 but beyond the other formats: binary32 shows infinity, 7F80 0000,
// and System/360 its largest magnitude. The input 41 becomes the word 0041, whose first byte, the
// characteristic, is 0.
constexpr WorkedConversion kFurther[] = {
    {kDecimal, k64, kRegister, L"   ", KELVARIN_ZERO},  // blanks alone are not empty
    {kDecimal, k64, kRegister, L"xyz", KELVARIN_ZERO},
    {kIntel, k64, kMemory, L"3FF0", L"0.000000", L"3FF0 0000 0000 0000", L"0000 0000",
     L"0000 0000 0000 0000", L"0000 0000"},             // word 0 only: a binary64 subnormal
    {kNonIntel, k64, kRegister, L"41", KELVARIN_ZERO},  // characteristic 0
    {kIntel, k64, kRegister, L"3FF0 0000 0000 0000 1234", KELVARIN_ONE},
    {kDecimal, k64, kRegister, L"1e300",
     L"10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750"
     L"80447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233"
     L"79478809005936895323497079994508111903896764088007465274278014249457925878882005684283811566"
     L"9472196386865459400540160.000000",
     L"7E37 E43C 8800 759C", L"7F80 0000", L"7FFF FFFF FFFF FFFF", L"7FFF FFFF"},
};

#undef KELVARIN_ONE
#undef KELVARIN_ZERO

}  // namespace

// The header's extern declaration gives these const objects external linkage, so its include is
// needed here. The spans own nothing; the arrays they view have static storage and last as long as
// the program.
const std::span<const WorkedConversion> kWorkedConversions = kRows;
const std::span<const WorkedConversion> kFurtherConversions = kFurther;

}  // namespace dialog_test
