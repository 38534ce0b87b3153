// Hand-worked recodings of single elements, with what each did: the yardstick of both the
// engine's Recode (tests/engine) and the reference model (tests/reference).
#pragma once

#include <cstdint>
#include <string>

#include <kelvarin/recode.h>

namespace kelvarin {

namespace recode_cases {

// The kinds of RecodeCounts, one bit each.
enum Kind : unsigned {
  // Set when the value survives unchanged, and it can stand beside a note on form: 2^-260 written
  // as 0x00100000 is kExact with kCharacteristicZeroWritten. A positive zero counts as exact, and
  // so does minus infinity from binary64 to binary32. A conversion to the same format is exact for
  // whatever bits it copies, a signalling NaN included.
  kExact = 1u << 0,
  // Covers truncation as well as rounding to nearest: 0x3DCCCCCD becomes 0x40199999 in one mode
  // and 0x4019999A in the other, and both rows carry this bit. Rows that overflow or underflow to
  // zero carry their own bit in its place.
  kRounded = 1u << 1,
  // The result depends on the target: infinity in binary32, the largest magnitude with the sign
  // kept in System/360. An infinity going to System/360 counts here too. Only this bit tells
  // 0x4FAFFFFFFFFFFFFF rounded over the top from the same input truncated, since both give
  // 0x7FFFFFFF.
  kOverflowed = 1u << 2,
  // A nonzero value that came out as zero; it stands without kRounded. In binary32 the sign stays,
  // so 0x9B400000, which is -2^-150, gives 0x80000000 and no kZeroSignDropped.
  kUnderflowedToZero = 1u << 3,
  // Needs a subnormal result that is also inexact. 0x1B800000 is 2^-149 and gives 0x00000001 as
  // plain kExact, while 0x380FFFFFF0000000 rounds up to the smallest normal number, 0x00800000,
  // and is only kRounded.
  kUnderflowedToSubnormal = 1u << 4,
  // A nonzero System/360 result below 2^-256, judged after rounding: 0x2FEFFFFFFFFFFFFF truncated
  // to short is 0x00FFFFFF and sets the bit, but rounded to nearest it carries to 0x01100000 and
  // does not. It joins kExact or kRounded, since it says nothing about lost digits.
  kCharacteristicZeroWritten = 1u << 5,
  // System/360 has no NaN, so the largest positive pattern stands in. The NaN's sign is lost:
  // 0xFF800001 gives 0x7FFFFFFF, whereas minus infinity, 0xFF800000, gives 0xFFFFFFFF and counts
  // as kOverflowed.
  kNanAsLargest = 1u << 6,
  // Only a change between the IEEE formats quiets a NaN, by setting the top fraction bit:
  // 0x7F800001 becomes 0x7FF8000020000000. The rest of the payload may survive, as in
  // 0xFFF4000020000000 to 0xFFE00001, which sets this bit alone.
  kNanQuieted = 1u << 7,
  // Set when one of the 29 low fraction bits that binary32 has no room for was 1.
  // 0x7FF8000000000001 loses its payload and becomes 0x7FC00000; in 0x7FF8000020000000 the set bit
  // is number 29, which lands in bit 0, so 0x7FC00001 is kExact. It can join kNanQuieted.
  kNanPayloadTruncated = 1u << 8,
  // Replaces kExact for a negative zero read from or written to System/360, where the result is
  // all zero bits. Any characteristic with fraction 0 is a zero, so 0xC1000000 counts as well as
  // 0x80000000. Between binary64 and binary32 the sign is kept and the row is kExact.
  kZeroSignDropped = 1u << 9,
  // A nonzero fraction under characteristic 0 is taken as zero: 0x00100000 gives 0, although the
  // same pattern is what 2^-260 is written as. It stands alone, even for the negative 0x80100000;
  // 0x80000000 has fraction 0 and is a kZeroSignDropped instead.
  kCharacteristicZeroRead = 1u << 10,
  // Describes the input, so it comes on top of the bit for the result. The first fraction digit is
  // 0 but the fraction is not: 0x41010000 is 1/16 and exact. Normalizing can use up the
  // characteristic, as 0x010FFFFF to 0x00FFFFF000000000 shows, which also sets
  // kCharacteristicZeroWritten.
  kUnnormalized = 1u << 11,
};

// The counts of one element of these kinds.
inline RecodeCounts CountsOf(unsigned kinds) {
  RecodeCounts c;
  // Does not depend on the bits: one element is counted whatever became of it.
  c.elements = 1;
  // The comparison with 0 turns the masked bit into 0 or 1; without it kUnnormalized alone would
  // count 2048 elements. For kExact | kUnnormalized, 2049, exact and unnormalized become 1 and the
  // other kinds 0. A bit with no line of its own here would be lost silently, so a new kind needs
  // both.
  c.exact = (kinds & kExact) != 0;
  c.rounded = (kinds & kRounded) != 0;
  c.overflowed = (kinds & kOverflowed) != 0;
  c.underflowedToZero = (kinds & kUnderflowedToZero) != 0;
  c.underflowedToSubnormal = (kinds & kUnderflowedToSubnormal) != 0;
  c.characteristicZeroWritten = (kinds & kCharacteristicZeroWritten) != 0;
  c.nanAsLargest = (kinds & kNanAsLargest) != 0;
  c.nanQuieted = (kinds & kNanQuieted) != 0;
  c.nanPayloadTruncated = (kinds & kNanPayloadTruncated) != 0;
  c.zeroSignDropped = (kinds & kZeroSignDropped) != 0;
  c.characteristicZeroRead = (kinds & kCharacteristicZeroRead) != 0;
  c.unnormalized = (kinds & kUnnormalized) != 0;
  return c;
}

// Which roundings a case holds for.
enum class Modes { kBoth, kTruncate, kNearest };

// The rows of kCases fill these members by position, so their order is part of the table. from and
// to share a type, as do in and out, and swapping either pair would still compile.
struct Case {
  // Need only be unique within one pair of formats, since TestName puts the formats in front:
  // "One" appears under several pairs. It should hold letters and digits, because dashes are the
  // only characters TestName replaces.
  const char* name;
  ArrayFormat from;
  ArrayFormat to;
  // kBoth promises the same out and the same kinds under either rounding; otherwise the input gets
  // a row for each mode. The mode does not always name the last step: from long to binary32,
  // kTruncate cuts to 53 bits and then rounds to nearest, so 0x4180000080000001 becomes a tie and
  // gives 0x41000000, not 0x41000001.
  Modes modes;
  // The pattern as a number, not as bytes in memory order, so rows do not depend on byte order.
  // 0xC276A000 has characteristic 0x42, two hexadecimal digits before the point: -0x76.A, or
  // -118.625.
  std::uint64_t in;  // a 4-byte format in the low half
  // Its width follows the format in to, not that of in: -118.625 is 0xC2ED4000 as binary32 and
  // 0xC05DA80000000000 as binary64.
  std::uint64_t out;
  // An unsigned and not a Kind, because joining enumerators with | gives an unsigned, which does
  // not convert back to the enumeration by itself.
  unsigned kinds;
};

using enum ArrayFormat;
using enum Modes;
// The two bits go together in every row with an inexact subnormal. 0x1B600000 is three quarters of
// 2^-149, so it rounds up to 0x00000001, inexact and subnormal at once.
constexpr unsigned kSubnormal = kRounded | kUnderflowedToSubnormal;

// clang-format off
constexpr Case kCases[] = {
  // System/360 short to binary32: exact within binary32's normal range, so both roundings agree.
  {"MinusOneHundredEighteen", kHfpShort, kBinary32, kBoth, 0xC276A000, 0xC2ED4000, kExact},
  {"One", kHfpShort, kBinary32, kBoth, 0x41100000, 0x3F800000, kExact},
  {"CharacteristicZero", kHfpShort, kBinary32, kBoth, 0x00100000, 0x00000000, kCharacteristicZeroRead},
  {"NegativeCharacteristicZero", kHfpShort, kBinary32, kBoth, 0x80100000, 0x00000000, kCharacteristicZeroRead},
  {"NegativeZero", kHfpShort, kBinary32, kBoth, 0x80000000, 0x00000000, kZeroSignDropped},
  {"FractionZero", kHfpShort, kBinary32, kBoth, 0x41000000, 0x00000000, kExact},
  {"NegativeFractionZero", kHfpShort, kBinary32, kBoth, 0xC1000000, 0x00000000, kZeroSignDropped},
  {"OneSixteenthUnnormalized", kHfpShort, kBinary32, kBoth, 0x41010000, 0x3D800000, kExact | kUnnormalized},
  {"LargestSingle", kHfpShort, kBinary32, kBoth, 0x60FFFFFF, 0x7F7FFFFF, kExact},
  {"TwoTo128", kHfpShort, kBinary32, kBoth, 0x61100000, 0x7F800000, kOverflowed},
  {"Largest", kHfpShort, kBinary32, kBoth, 0xFFFFFFFF, 0xFF800000, kOverflowed},
  {"TwoToMinus149", kHfpShort, kBinary32, kBoth, 0x1B800000, 0x00000001, kExact},
  {"TwoToMinus150TieToZero", kHfpShort, kBinary32, kBoth, 0x1B400000, 0x00000000, kUnderflowedToZero},
  {"MinusTwoToMinus150", kHfpShort, kBinary32, kBoth, 0x9B400000, 0x80000000, kUnderflowedToZero},
  {"ThreeTimesTwoToMinus151", kHfpShort, kBinary32, kBoth, 0x1B600000, 0x00000001, kSubnormal},
  {"ThreeTimesTwoToMinus150TieUp", kHfpShort, kBinary32, kBoth, 0x1BC00000, 0x00000002, kSubnormal},
  {"SmallestUnnormalized", kHfpShort, kBinary32, kBoth, 0x01000001, 0x00000000, kUnderflowedToZero | kUnnormalized},

  // binary32 to System/360 short: a float needs more than six digits only when its exponent is a
  // multiple of 4, and never up to a power of 16.
  {"OneTenthTruncated", kBinary32, kHfpShort, kTruncate, 0x3DCCCCCD, 0x40199999, kRounded},
  {"OneTenthRounded", kBinary32, kHfpShort, kNearest, 0x3DCCCCCD, 0x4019999A, kRounded},
  {"One", kBinary32, kHfpShort, kBoth, 0x3F800000, 0x41100000, kExact},
  {"TieToEvenTruncated", kBinary32, kHfpShort, kTruncate, 0x3F800004, 0x41100000, kRounded},
  {"TieToEven", kBinary32, kHfpShort, kNearest, 0x3F800004, 0x41100000, kRounded},
  {"TieToOddTruncated", kBinary32, kHfpShort, kTruncate, 0x3F80000C, 0x41100001, kRounded},
  {"TieUpToEven", kBinary32, kHfpShort, kNearest, 0x3F80000C, 0x41100002, kRounded},
  {"LargestSingle", kBinary32, kHfpShort, kBoth, 0x7F7FFFFF, 0x60FFFFFF, kExact},
  {"JustBelowOne", kBinary32, kHfpShort, kBoth, 0x3F7FFFFF, 0x40FFFFFF, kExact},
  {"TwoToMinus149", kBinary32, kHfpShort, kBoth, 0x00000001, 0x1B800000, kExact},
  {"Infinity", kBinary32, kHfpShort, kBoth, 0x7F800000, 0x7FFFFFFF, kOverflowed},
  {"MinusInfinity", kBinary32, kHfpShort, kBoth, 0xFF800000, 0xFFFFFFFF, kOverflowed},
  {"QuietNaN", kBinary32, kHfpShort, kBoth, 0x7FC00000, 0x7FFFFFFF, kNanAsLargest},
  {"NegativeSignallingNaN", kBinary32, kHfpShort, kBoth, 0xFF800001, 0x7FFFFFFF, kNanAsLargest},
  {"MinusZero", kBinary32, kHfpShort, kBoth, 0x80000000, 0x00000000, kZeroSignDropped},

  // binary64 to System/360 short.
  {"OneTenthTruncated", kBinary64, kHfpShort, kTruncate, 0x3FB999999999999A, 0x40199999, kRounded},
  {"OneTenthRounded", kBinary64, kHfpShort, kNearest, 0x3FB999999999999A, 0x4019999A, kRounded},
  {"JustBelowOneTruncated", kBinary64, kHfpShort, kTruncate, 0x3FEFFFFFFFFFFFFF, 0x40FFFFFF, kRounded},
  {"JustBelowOneCarries", kBinary64, kHfpShort, kNearest, 0x3FEFFFFFFFFFFFFF, 0x41100000, kRounded},
  {"TieToEven", kBinary64, kHfpShort, kBoth, 0x3FF0000080000000, 0x41100000, kRounded},
  {"TieUpToEven", kBinary64, kHfpShort, kNearest, 0x3FF0000180000000, 0x41100002, kRounded},
  {"TieUpToEvenTruncated", kBinary64, kHfpShort, kTruncate, 0x3FF0000180000000, 0x41100001, kRounded},
  {"AboveTie", kBinary64, kHfpShort, kNearest, 0x3FF0000080000001, 0x41100001, kRounded},
  {"LargestBelowTwoTo252Truncated", kBinary64, kHfpShort, kTruncate, 0x4FAFFFFFFFFFFFFF, 0x7FFFFFFF, kRounded},
  {"LargestBelowTwoTo252RoundsOver", kBinary64, kHfpShort, kNearest, 0x4FAFFFFFFFFFFFFF, 0x7FFFFFFF, kOverflowed},
  {"MinusLargestBelowTwoTo252RoundsOver", kBinary64, kHfpShort, kNearest, 0xCFAFFFFFFFFFFFFF, 0xFFFFFFFF, kOverflowed},
  {"TwoTo252", kBinary64, kHfpShort, kBoth, 0x4FB0000000000000, 0x7FFFFFFF, kOverflowed},
  {"TwoToMinus260", kBinary64, kHfpShort, kBoth, 0x2FB0000000000000, 0x00100000, kExact | kCharacteristicZeroWritten},
  {"MinusTwoToMinus260", kBinary64, kHfpShort, kBoth, 0xAFB0000000000000, 0x80100000, kExact | kCharacteristicZeroWritten},
  {"JustBelowTwoToMinus260", kBinary64, kHfpShort, kBoth, 0x2FAFFFFFFFFFFFFF, 0x00000000, kUnderflowedToZero},
  {"JustBelowTwoToMinus256Truncated", kBinary64, kHfpShort, kTruncate, 0x2FEFFFFFFFFFFFFF, 0x00FFFFFF, kRounded | kCharacteristicZeroWritten},
  {"JustBelowTwoToMinus256CarriesOut", kBinary64, kHfpShort, kNearest, 0x2FEFFFFFFFFFFFFF, 0x01100000, kRounded},
  {"QuietNaN", kBinary64, kHfpShort, kBoth, 0xFFF8000000000000, 0x7FFFFFFF, kNanAsLargest},
  {"MinusZero", kBinary64, kHfpShort, kBoth, 0x8000000000000000, 0x00000000, kZeroSignDropped},
  {"SmallestSubnormal", kBinary64, kHfpShort, kBoth, 0x0000000000000001, 0x00000000, kUnderflowedToZero},

  // binary64 to System/360 long: exact within the range.
  {"One", kBinary64, kHfpLong, kBoth, 0x3FF0000000000000, 0x4110000000000000, kExact},
  {"Pi", kBinary64, kHfpLong, kBoth, 0x400921FB54442D18, 0x413243F6A8885A30, kExact},
  {"LargestBelowTwoTo252", kBinary64, kHfpLong, kBoth, 0x4FAFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFF8, kExact},
  {"TwoTo252", kBinary64, kHfpLong, kBoth, 0x4FB0000000000000, 0x7FFFFFFFFFFFFFFF, kOverflowed},
  {"LargestDouble", kBinary64, kHfpLong, kBoth, 0xFFEFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, kOverflowed},
  {"Infinity", kBinary64, kHfpLong, kBoth, 0x7FF0000000000000, 0x7FFFFFFFFFFFFFFF, kOverflowed},
  {"NegativeSignallingNaN", kBinary64, kHfpLong, kBoth, 0xFFF4000020000000, 0x7FFFFFFFFFFFFFFF, kNanAsLargest},
  {"TwoToMinus260", kBinary64, kHfpLong, kBoth, 0x2FB0000000000000, 0x0010000000000000, kExact | kCharacteristicZeroWritten},
  {"TwoToMinus256", kBinary64, kHfpLong, kBoth, 0x2FF0000000000000, 0x0110000000000000, kExact},
  {"JustBelowTwoToMinus260", kBinary64, kHfpLong, kBoth, 0x2FAFFFFFFFFFFFFF, 0x0000000000000000, kUnderflowedToZero},
  {"LargestSubnormal", kBinary64, kHfpLong, kBoth, 0x000FFFFFFFFFFFFF, 0x0000000000000000, kUnderflowedToZero},
  {"MinusZero", kBinary64, kHfpLong, kBoth, 0x8000000000000000, 0x0000000000000000, kZeroSignDropped},

  // binary32 to System/360 long: every binary32 value is in the range.
  {"LargestSingle", kBinary32, kHfpLong, kBoth, 0x7F7FFFFF, 0x60FFFFFF00000000, kExact},
  {"TwoToMinus149", kBinary32, kHfpLong, kBoth, 0x00000001, 0x1B80000000000000, kExact},
  {"SignallingNaN", kBinary32, kHfpLong, kBoth, 0x7F800001, 0x7FFFFFFFFFFFFFFF, kNanAsLargest},
  {"MinusInfinity", kBinary32, kHfpLong, kBoth, 0xFF800000, 0xFFFFFFFFFFFFFFFF, kOverflowed},
  {"MinusZero", kBinary32, kHfpLong, kBoth, 0x80000000, 0x0000000000000000, kZeroSignDropped},

  // System/360 long to binary64: 56 bits to 53.
  {"One", kHfpLong, kBinary64, kBoth, 0x4110000000000000, 0x3FF0000000000000, kExact},
  {"AllOnesTruncated", kHfpLong, kBinary64, kTruncate, 0x41FFFFFFFFFFFFFF, 0x402FFFFFFFFFFFFF, kRounded},
  {"AllOnesRoundsToSixteen", kHfpLong, kBinary64, kNearest, 0x41FFFFFFFFFFFFFF, 0x4030000000000000, kRounded},
  {"TieToEven", kHfpLong, kBinary64, kBoth, 0x4180000000000004, 0x4020000000000000, kRounded},
  {"TieUpToEven", kHfpLong, kBinary64, kNearest, 0x418000000000000C, 0x4020000000000002, kRounded},
  {"TieTruncated", kHfpLong, kBinary64, kTruncate, 0x418000000000000C, 0x4020000000000001, kRounded},
  {"LargestTruncated", kHfpLong, kBinary64, kTruncate, 0x7FFFFFFFFFFFFFFF, 0x4FAFFFFFFFFFFFFF, kRounded},
  {"LargestRoundsToTwoTo252", kHfpLong, kBinary64, kNearest, 0x7FFFFFFFFFFFFFFF, 0x4FB0000000000000, kRounded},
  {"CharacteristicZero", kHfpLong, kBinary64, kBoth, 0x00FFFFFFFFFFFFFF, 0x0000000000000000, kCharacteristicZeroRead},
  {"NegativeZero", kHfpLong, kBinary64, kBoth, 0x8000000000000000, 0x0000000000000000, kZeroSignDropped},
  {"NegativeFractionZero", kHfpLong, kBinary64, kBoth, 0xC100000000000000, 0x0000000000000000, kZeroSignDropped},
  {"FractionZero", kHfpLong, kBinary64, kBoth, 0x4100000000000000, 0x0000000000000000, kExact},
  {"SmallestUnnormalized", kHfpLong, kBinary64, kBoth, 0x0100000000000001, 0x2CB0000000000000, kExact | kUnnormalized},
  {"TwoToMinus52Unnormalized", kHfpLong, kBinary64, kBoth, 0x4100000000000001, 0x3CB0000000000000, kExact | kUnnormalized},

  // System/360 long to binary32: truncation to binary64 first, or one rounding.
  {"One", kHfpLong, kBinary32, kBoth, 0x4110000000000000, 0x3F800000, kExact},
  {"TieAfterTruncation", kHfpLong, kBinary32, kTruncate, 0x4180000080000001, 0x41000000, kRounded},
  {"AboveTie", kHfpLong, kBinary32, kNearest, 0x4180000080000001, 0x41000001, kRounded},
  {"MidpointToTwoTo128", kHfpLong, kBinary32, kBoth, 0x60FFFFFF80000000, 0x7F800000, kOverflowed},
  {"BelowMidpointToTwoTo128", kHfpLong, kBinary32, kBoth, 0x60FFFFFF7FFFFFFF, 0x7F7FFFFF, kRounded},
  {"TwoToMinus150TieToZero", kHfpLong, kBinary32, kBoth, 0x1B40000000000000, 0x00000000, kUnderflowedToZero},
  {"AboveTwoToMinus150Truncated", kHfpLong, kBinary32, kTruncate, 0x1B40000000000001, 0x00000000, kUnderflowedToZero},
  {"AboveTwoToMinus150", kHfpLong, kBinary32, kNearest, 0x1B40000000000001, 0x00000001, kSubnormal},
  {"SmallestUnnormalized", kHfpLong, kBinary32, kBoth, 0x0100000000000001, 0x00000000, kUnderflowedToZero | kUnnormalized},
  {"NegativeFractionZero", kHfpLong, kBinary32, kBoth, 0xC100000000000000, 0x00000000, kZeroSignDropped},

  // System/360 short to long: normalized, exact within the range.
  {"OneSixteenthUnnormalized", kHfpShort, kHfpLong, kBoth, 0x41010000, 0x4010000000000000, kExact | kUnnormalized},
  {"SmallestUnnormalized", kHfpShort, kHfpLong, kBoth, 0x01000001, 0x0000000000000000, kUnderflowedToZero | kUnnormalized},
  {"NormalizedToCharacteristicZero", kHfpShort, kHfpLong, kBoth, 0x010FFFFF, 0x00FFFFF000000000, kExact | kCharacteristicZeroWritten | kUnnormalized},
  {"NegativeZero", kHfpShort, kHfpLong, kBoth, 0x80000000, 0x0000000000000000, kZeroSignDropped},
  {"CharacteristicZero", kHfpShort, kHfpLong, kBoth, 0x00100000, 0x0000000000000000, kCharacteristicZeroRead},
  {"Largest", kHfpShort, kHfpLong, kBoth, 0xFFFFFFFF, 0xFFFFFFFF00000000, kExact},

  // System/360 long to short: six of fourteen digits.
  {"OneTenthTruncated", kHfpLong, kHfpShort, kTruncate, 0x401999999999999A, 0x40199999, kRounded},
  {"OneTenthRounded", kHfpLong, kHfpShort, kNearest, 0x401999999999999A, 0x4019999A, kRounded},
  {"AllOnesTruncated", kHfpLong, kHfpShort, kTruncate, 0x41FFFFFFFFFFFFFF, 0x41FFFFFF, kRounded},
  {"AllOnesCarries", kHfpLong, kHfpShort, kNearest, 0x41FFFFFFFFFFFFFF, 0x42100000, kRounded},
  {"LargestTruncated", kHfpLong, kHfpShort, kTruncate, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF, kRounded},
  {"LargestRoundsOver", kHfpLong, kHfpShort, kNearest, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFF, kOverflowed},
  {"MinusLargestTieRoundsOver", kHfpLong, kHfpShort, kNearest, 0xFFFFFFFF80000000, 0xFFFFFFFF, kOverflowed},
  {"BelowTieUnderLargest", kHfpLong, kHfpShort, kNearest, 0x7FFFFFFF7FFFFFFF, 0x7FFFFFFF, kRounded},
  {"TieToEven", kHfpLong, kHfpShort, kBoth, 0x4110000080000000, 0x41100000, kRounded},
  {"TieUpToEven", kHfpLong, kHfpShort, kNearest, 0x4110000180000000, 0x41100002, kRounded},
  {"AboveTieBeyondBinary64", kHfpLong, kHfpShort, kNearest, 0x4180000080000001, 0x41800001, kRounded},
  {"AboveTieBeyondBinary64Truncated", kHfpLong, kHfpShort, kTruncate, 0x4180000080000001, 0x41800000, kRounded},
  {"Unnormalized", kHfpLong, kHfpShort, kBoth, 0x4100000000000001, 0x34100000, kExact | kUnnormalized},
  {"SmallestUnnormalized", kHfpLong, kHfpShort, kBoth, 0x0100000000000001, 0x00000000, kUnderflowedToZero | kUnnormalized},
  {"JustBelowTwoToMinus260", kHfpLong, kHfpShort, kBoth, 0x0100FFFFFFFFFFFF, 0x00000000, kUnderflowedToZero | kUnnormalized},
  {"JustBelowTwoToMinus256Truncated", kHfpLong, kHfpShort, kTruncate, 0x010FFFFFFFFFFFFF, 0x00FFFFFF, kRounded | kCharacteristicZeroWritten | kUnnormalized},
  {"JustBelowTwoToMinus256CarriesOut", kHfpLong, kHfpShort, kNearest, 0x010FFFFFFFFFFFFF, 0x01100000, kRounded | kUnnormalized},
  {"NegativeFractionZero", kHfpLong, kHfpShort, kBoth, 0x8100000000000000, 0x00000000, kZeroSignDropped},

  // binary64 to binary32: rounded to nearest in both modes, as GetSingle rounds.
  {"OneTenth", kBinary64, kBinary32, kBoth, 0x3FB999999999999A, 0x3DCCCCCD, kRounded},
  {"One", kBinary64, kBinary32, kBoth, 0x3FF0000000000000, 0x3F800000, kExact},
  {"SignallingNaNLowPayload", kBinary64, kBinary32, kBoth, 0x7FF0000000000001, 0x7FC00000, kNanQuieted | kNanPayloadTruncated},
  {"NegativeSignallingNaN", kBinary64, kBinary32, kBoth, 0xFFF4000020000000, 0xFFE00001, kNanQuieted},
  {"QuietNaNLowPayload", kBinary64, kBinary32, kBoth, 0x7FF8000000000001, 0x7FC00000, kNanPayloadTruncated},
  {"QuietNaNKeptPayload", kBinary64, kBinary32, kBoth, 0x7FF8000020000000, 0x7FC00001, kExact},
  {"RoundsUpToInfinity", kBinary64, kBinary32, kBoth, 0x47EFFFFFF0000000, 0x7F800000, kOverflowed},
  {"LargestDouble", kBinary64, kBinary32, kBoth, 0xFFEFFFFFFFFFFFFF, 0xFF800000, kOverflowed},
  {"MinusInfinity", kBinary64, kBinary32, kBoth, 0xFFF0000000000000, 0xFF800000, kExact},
  {"TwoToMinus150TieToZero", kBinary64, kBinary32, kBoth, 0x3690000000000000, 0x00000000, kUnderflowedToZero},
  {"MinusTwoToMinus150", kBinary64, kBinary32, kBoth, 0xB690000000000000, 0x80000000, kUnderflowedToZero},
  {"ThreeTimesTwoToMinus150TieUp", kBinary64, kBinary32, kBoth, 0x36A8000000000000, 0x00000002, kSubnormal},
  {"TwoToMinus149", kBinary64, kBinary32, kBoth, 0x36A0000000000000, 0x00000001, kExact},
  {"RoundsUpOutOfTheSubnormals", kBinary64, kBinary32, kBoth, 0x380FFFFFF0000000, 0x00800000, kRounded},
  {"MinusZero", kBinary64, kBinary32, kBoth, 0x8000000000000000, 0x80000000, kExact},
  {"SmallestSubnormal", kBinary64, kBinary32, kBoth, 0x0000000000000001, 0x00000000, kUnderflowedToZero},

  // binary32 to binary64: exact; a signalling NaN comes out quiet.
  {"SignallingNaN", kBinary32, kBinary64, kBoth, 0x7F800001, 0x7FF8000020000000, kNanQuieted},
  {"QuietNaN", kBinary32, kBinary64, kBoth, 0xFFC00001, 0xFFF8000020000000, kExact},
  {"TwoToMinus149", kBinary32, kBinary64, kBoth, 0x00000001, 0x36A0000000000000, kExact},
  {"MinusZero", kBinary32, kBinary64, kBoth, 0x80000000, 0x8000000000000000, kExact},

  // System/360 short to binary64: exact.
  {"MinusOneHundredEighteen", kHfpShort, kBinary64, kBoth, 0xC276A000, 0xC05DA80000000000, kExact},
  {"NearOneTenth", kHfpShort, kBinary64, kBoth, 0x40199999, 0x3FB9999900000000, kExact},
  {"SmallestUnnormalized", kHfpShort, kBinary64, kBoth, 0x01000001, 0x2EB0000000000000, kExact | kUnnormalized},
  {"CharacteristicZero", kHfpShort, kBinary64, kBoth, 0x00FFFFFF, 0x0000000000000000, kCharacteristicZeroRead},
  {"NegativeZero", kHfpShort, kBinary64, kBoth, 0x80000000, 0x0000000000000000, kZeroSignDropped},

  // The same format: the bits as they are, the payload of a signalling NaN and an unnormalized
  // or characteristic-0 pattern included.
  {"SignallingNaN", kBinary64, kBinary64, kBoth, 0x7FF0000000000001, 0x7FF0000000000001, kExact},
  {"SignallingNaN", kBinary32, kBinary32, kBoth, 0xFF800001, 0xFF800001, kExact},
  {"Unnormalized", kHfpLong, kHfpLong, kBoth, 0x8100000000000001, 0x8100000000000001, kExact},
  {"CharacteristicZero", kHfpShort, kHfpShort, kBoth, 0x80010000, 0x80010000, kExact},
};
// clang-format on

inline bool Holds(const Case& c, Rounding rounding) {
  // After kBoth is ruled out, the two comparisons must agree: kTruncate with Rounding::kTruncate
  // is true == true, and kNearest with another rounding is false == false. Without the first test
  // a kBoth case would hold only for nearest. The bare kTruncate belongs to Modes, so the one of
  // Rounding has to be qualified.
  return c.modes == kBoth || (c.modes == kTruncate) == (rounding == Rounding::kTruncate);
}

// A test's name for a case: "hfp_short_to_binary32_" and the case's name.
inline std::string TestName(const Case& c) {
  // Starting from a std::string makes each + a string append. The mode is left out of the name,
  // which is why rows that share an input but differ in rounding need names of their own, such as
  // OneTenthTruncated and OneTenthRounded.
  std::string name = std::string(FormatName(c.from)) + "_to_" + FormatName(c.to) + "_" + c.name;
  for (char& ch : name) {
    // Format names may contain dashes, which an identifier cannot, so "hfp-short" turns into
    // "hfp_short". The loop runs over the joined string and so covers both formats and the case's
    // name.
    if (ch == '-') ch = '_';
  }
  return name;
}

}  // namespace recode_cases

}  // namespace kelvarin
