// The edges and random patterns of every format hold what the sweeps of pairs rely on.
#include "format_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelvarin::verify {

namespace {

using reference::DefinitionNamed;
using reference::ReadPattern;

// Tests the two pattern sources, FormatEdges and RandomFormatPattern, in two ways. A table of
// named patterns must each be found among the edges of their format. Then, for every definition,
// ClassesOf reads a whole set back through the reference model and counts the kinds it meets, and
// ExpectKinds requires those that the format's family can have. The random set must also stay
// inside the format's value bits. Wide joins two 64-bit halves, since C++ has no 128-bit literals.
constexpr Uint128 Wide(std::uint64_t high, std::uint64_t low) {
  return Uint128{high} << 64 | low;
}

std::string Hex(Uint128 p) {
  // The text takes 2 + 32 characters and the terminator, 35 in all. Narrow formats show leading
  // zeros.
  char text[40];
  std::snprintf(text, sizeof text, "0x%016llX%016llX", static_cast<unsigned long long>(p >> 64),
                static_cast<unsigned long long>(p));
  return text;
}

struct EdgeCase {
  const char* format;
  // The register image, right-aligned: the sign of a binary16 pattern is bit 15, that of x87 bit
  // 79.
  Uint128 pattern;
  const char* what;
};

// clang-format off
const EdgeCase kEdgeCases[] = {
    {"binary64", 0x3FF0000010000000, "1 + 2^-24: binary32's tie at 1"},
    {"binary64", 0x3FF0000010000001, "just above binary32's tie at 1"},
    {"binary64", 0x47EFFFFFF0000000, "binary32's largest + half an ulp: the tie of its overflow"},
    {"binary64", 0x36A0000000000000, "2^-150: half binary32's least subnormal"},
    {"binary64", 0x7FF0000000000001, "a signalling NaN, payload 1"},
    {"binary64", 0xFFF8000000000000, "the negative quiet NaN"},
    {"binary64", 0x000FFFFFFFFFFFFF, "the largest subnormal"},
    {"binary32", 0x00000001, "the least subnormal"},
    {"binary32", 0x80800000, "the negative least normal"},
    {"binary32", 0x7F7FFFFF, "the largest"},
    {"binary32", 0xFF800000, "-infinity"},
    {"binary16", 0x3C00, "1"},
    {"binary16", 0x7BFF, "the largest"},
    {"binary16", 0x0400, "the least normal"},
    {"binary16", 0x7C01, "a signalling NaN"},
    {"binary16", 0x3C01, "1 and an ulp"},
    {"fp8-e4m3", 0x7F, "the NaN"},
    {"fp8-e4m3", 0xFE, "the negative largest"},
    {"binary128", Wide(0x3FFF000000000000, 0x0800000000000000), "1 + 2^-53: binary64's tie at 1"},
    {"x87-extended", Wide(0x7FFF, 0x0000000000000000), "a pseudo-infinity"},
    {"x87-extended", Wide(0x7FFF, 0x0000000000000001), "a pseudo-NaN"},
    {"x87-extended", Wide(0x0001, 0x0000000000000000), "an unnormal"},
    {"x87-extended", Wide(0x0000, 0x8000000000000000), "a pseudo-denormal"},
    {"x87-extended", Wide(0xFFFF, 0xC000000000000000), "the indefinite"},
    {"x87-extended", Wide(0x3FFF, 0x8000000000000400), "1 + 2^-53: binary64's tie at 1"},
    {"vax-f", 0x00000001, "a dirty zero"},
    {"vax-f", 0x80000000, "the reserved operand"},
    {"vax-f", 0x80000001, "a reserved operand with a fraction"},
    {"vax-f", 0x7FFFFFFF, "the largest"},
    {"vax-d", 0x0080000000000000, "the least"},
    {"hfp-short", 0x80000000, "zero with the sign bit"},
    {"hfp-short", 0x00100000, "characteristic 0"},
    {"hfp-short", 0x40000001, "unnormalized"},
    {"hfp-extended", Wide(0x4110000000000000, 0xB300000000000000), "1, the low part's sign set"},
};
// clang-format on

TEST(FormatEdges, Named) {
  for (const EdgeCase& c : kEdgeCases) {
    const std::vector<Uint128> edges = FormatEdges(*DefinitionNamed(c.format));
    // The binary search relies on FormatEdges returning its patterns in ascending order.
    EXPECT_TRUE(std::binary_search(edges.begin(), edges.end(), c.pattern))
        << c.format << " " << Hex(c.pattern) << ": " << c.what;
  }
}

// What reading a pattern finds, for counting the kinds a set of patterns has.
struct Classes {
  // The counts overlap: a negative zero is also counted in zero, and a signalling NaN also in nan.
  int zero = 0, negativeZero = 0, subnormal = 0, infinity = 0, nan = 0, signallingNan = 0;
  int invalidX87 = 0, dirtyZero = 0, reservedOperand = 0, characteristicZero = 0, unnormalized = 0;
};

Classes ClassesOf(const Definition& f, const std::vector<Uint128>& patterns) {
  Classes c;
  // The x87 sign is bit 79, so its width is given as 80 here and not derived from the element's
  // bytes.
  const int valueBits = f.family == reference::Family::kX87 ? 80 : 8 * f.bytes;
  for (const Uint128 p : patterns) {
    const reference::Read r = ReadPattern(f, p);
    const reference::Number& n = r.denoted;
    c.zero += n.kind == reference::Number::Kind::kZero;
    c.negativeZero += n.kind == reference::Number::Kind::kZero && n.negative;
    c.infinity += n.kind == reference::Number::Kind::kInfinity;
    c.nan += n.kind == reference::Number::Kind::kNaN;
    c.signallingNan +=
        n.kind == reference::Number::Kind::kNaN && (n.nan & reference::kQuietNan) == 0;
    c.invalidX87 += r.notes.invalidX87;
    c.dirtyZero += r.notes.dirtyZero;
    c.reservedOperand += r.notes.reservedOperand;
    c.characteristicZero += r.notes.characteristicZero;
    c.unnormalized += r.notes.unnormalized;
    // IEEE-like subnormals: exponent field 0, a number.
    const bool ieee = f.family == reference::Family::kIeee || f.family == reference::Family::kX87 ||
                      f.family == reference::Family::kE4M3;
    // The exponent field lies directly below the sign: for binary64 64 - 1 - 11 = 52, for x87 80 -
    // 1 - 15 = 64.
    const int exponentAt = valueBits - 1 - f.exponentBits;
    // Zeros also have exponent field 0, so the kind must be finite. VAX and System/360 are left
    // out because a field of 0 means something else there; the reader's notes count those
    // patterns.
    c.subnormal += ieee && n.kind == reference::Number::Kind::kFinite &&
                   ((p >> exponentAt) & ((Uint128{1} << f.exponentBits) - 1)) == 0;
  }
  return c;
}

// Every format's own kinds of pattern among its edges and among its random patterns.
void ExpectKinds(const Definition& f, const Classes& c, const char* set) {
  // Puts the format and the set into every failure message below, as the same checks run for each
  // definition.
  SCOPED_TRACE(std::string(f.name) + ", " + set);
  EXPECT_GT(c.zero, 0);
  switch (f.family) {
    case reference::Family::kIeee:
      EXPECT_GT(c.negativeZero, 0);
      EXPECT_GT(c.subnormal, 0);
      EXPECT_GT(c.infinity, 0);
      EXPECT_GT(c.signallingNan, 0);
      // Strictly more NaNs than signalling ones means that at least one is quiet.
      EXPECT_GT(c.nan, c.signallingNan);
      break;
    // This format has no infinities, and its one NaN per sign has all exponent and fraction bits
    // set, so neither infinities nor signalling NaNs are asked for.
    case reference::Family::kE4M3:
      EXPECT_GT(c.negativeZero, 0);
      EXPECT_GT(c.subnormal, 0);
      EXPECT_GT(c.nan, 0);
      break;
    case reference::Family::kX87:
      EXPECT_GT(c.subnormal, 0);
      EXPECT_GT(c.infinity, 0);
      EXPECT_GT(c.signallingNan, 0);
      EXPECT_GT(c.invalidX87, 0);
      break;
    // A set sign with exponent field 0 is a reserved operand here, not a negative zero, so no
    // negative zero is expected.
    case reference::Family::kVax:
      EXPECT_GT(c.dirtyZero, 0);
      EXPECT_GT(c.reservedOperand, 0);
      break;
    // System/360 has neither infinities nor NaNs; its special cases are a signed zero,
    // characteristic 0 and leading zero digits.
    case reference::Family::kHfp:
      EXPECT_GT(c.negativeZero, 0);
      EXPECT_GT(c.characteristicZero, 0);
      EXPECT_GT(c.unnormalized, 0);
      break;
  }
}

TEST(FormatEdges, EveryKindOfEachFormat) {
  for (const Definition& f : reference::kDefinitions) {
    ExpectKinds(f, ClassesOf(f, FormatEdges(f)), "edges");
  }
}

TEST(RandomFormatPattern, EveryKindOfEachFormat) {
  for (const Definition& f : reference::kDefinitions) {
    std::vector<Uint128> patterns;
    // Enough items for the rare kinds. A binary64 zero needs the shaped branch (3/4), field 0
    // (1/8) and fraction 0 (1/12), about 1 in 128, which gives some 156 among 20000.
    for (std::uint64_t item = 0; item < 20000; ++item) {
      // A new generator for each item, with fixed leading arguments, so a pattern does not depend
      // on how many words the earlier ones drew.
      ItemRandom rng(1, 2, item);
      patterns.push_back(RandomFormatPattern(f, rng));
    }
    ExpectKinds(f, ClassesOf(f, patterns), "random");
    // Within the element's value bits: no bit above the sign.
    const int valueBits = f.family == reference::Family::kX87 ? 80 : 8 * f.bytes;
    for (const Uint128 p : patterns) {
      // Shifting a 128-bit value by 128 is undefined, and a 16-byte format has no bits above its
      // sign to check.
      if (valueBits < 128) {
        // Fatal, so that a fault shared by many patterns is reported once and not thousands of
        // times.
        ASSERT_EQ(p >> valueBits, 0u) << f.name << " " << Hex(p);
      }
    }
  }
}

}  // namespace

}  // namespace kelvarin::verify
