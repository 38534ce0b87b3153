// Recode between every pair of the registry's formats, against the reference model written from
// the formats' definitions: the bytes of each element in both byte orders of each side, both
// roundings, with and without saturation, and the counts of every kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "model_bytes.h"
#include "patterns/patterns.h"
#include "recode_counts_text.h"
#include "reference_recode.h"

namespace kelvarin {

namespace {

using patterns::Image;

constexpr ByteOrder kOrders[] = {ByteOrder::kLittle, ByteOrder::kBig};
constexpr Rounding kRoundings[] = {Rounding::kTruncate, Rounding::kNearest};

// Takes the format's id as the index, so the model's table must stand in the order of the ids.
// RegistryIsTheModelsFormats compares names and parameters and so catches a shifted table.
const reference::Definition& DefinitionOf(const Format& format) {
  return reference::kDefinitions[static_cast<std::size_t>(format.id)];
}

std::string Hex(Image x) {
  char text[40];
  // printf has no portable conversion for a 128-bit integer, so the halves are printed one after
  // the other, each padded to 16 digits. The 32 digits and the terminating null fit the 40
  // characters.
  std::snprintf(text, sizeof text, "%016llX%016llX", static_cast<unsigned long long>(x >> 64),
                static_cast<unsigned long long>(x));
  return text;
}

// Every other edge of a format, and random patterns of it, fewer of a wide format's.
std::vector<Image> Patterns(const Format& format) {
  const std::vector<Image> edges = patterns::EdgeImages(format.id);
  // Thins the list to 600 edges at most: up to 599 edges give step 1 and all are kept, while 1300
  // give 1300 / 600 + 1 = 3, so 434 are taken.
  const std::size_t step = edges.size() / 600 + 1;
  std::vector<Image> patterns;
  for (std::size_t i = 0; i < edges.size(); i += step) patterns.push_back(edges[i]);
  for (std::uint64_t i = 0; i < 1000; ++i) {
    // Each item gets a generator of its own, built from a constant, the format and the index, so
    // no pattern depends on how many draws an earlier one made.
    ItemRandom rng(41, static_cast<std::uint64_t>(format.id), i);
    patterns.push_back(patterns::RandomImage(format.id, rng));
  }
  return patterns;
}

TEST(RecodeFormats, RegistryIsTheModelsFormats) {
  // An ASSERT, because the loop indexes the model's table by id and must not run past its end.
  ASSERT_EQ(std::size(reference::kDefinitions), kFormats.size());
  for (const Format& f : kFormats) {
    const reference::Definition& d = DefinitionOf(f);
    EXPECT_EQ(std::string(d.name), f.name);
    EXPECT_EQ(static_cast<std::size_t>(d.bytes), f.size) << f.name;
    EXPECT_EQ(d.exponentBits, f.exponentBits) << f.name;
    EXPECT_EQ(d.fractionBits, f.fractionBits) << f.name;
    EXPECT_EQ(d.bias, f.bias) << f.name;
  }
}

// Every pair, both roundings, with and without saturation, every pair of byte orders: the
// model's bytes (System/360 extended's low part, x87's padding, VAX's words) and its counts.
TEST(RecodeFormats, EveryPairAsTheModel) {
  for (const Format& from : kFormats) {
    const reference::Definition& fromDefinition = DefinitionOf(from);
    const std::vector<Image> in = Patterns(from);
    for (const Format& to : kFormats) {
      const reference::Definition& toDefinition = DefinitionOf(to);
      for (const Rounding rounding : kRoundings) {
        for (const bool saturate : {false, true}) {
          // The model's answers depend on the pair of formats, the rounding and saturation, not on
          // byte order. They are worked out once here and only laid out anew as bytes for the four
          // combinations of orders below.
          RecodeCounts want;
          std::vector<Image> wantImages(in.size());
          for (std::size_t i = 0; i < in.size(); ++i) {
            const reference::RecodedAny r =
                reference::RecodeAny(fromDefinition, toDefinition, rounding, saturate, in[i]);
            reference::AddTo(r.kinds, want);
            wantImages[i] = r.pattern;
          }
          for (const ByteOrder fromOrder : kOrders) {
            for (const ByteOrder toOrder : kOrders) {
              // Filled by position: source format and order, target format and order, rounding,
              // saturation. Both sides have the same types, so swapping them would still compile.
              const RecodeSpec recoding{from.id, fromOrder, to.id, toOrder, rounding, saturate};
              const std::string what = std::string(from.name) + " " + OrderName(fromOrder) +
                                       " to " + to.name + " " + OrderName(toOrder) + ", " +
                                       RoundingName(rounding) + (saturate ? ", saturate" : "");
              const std::vector<std::byte> bytes = ModelBytes(fromDefinition, fromOrder, in);
              std::vector<std::byte> out(in.size() * to.size);
              RecodeCounts counts;
              ASSERT_EQ(Recode(recoding, bytes, out, counts), RecodeStatus::kDone) << what;
              const auto* got = reinterpret_cast<const std::uint8_t*>(out.data());
              const std::vector<std::byte> wantBytes =
                  ModelBytes(toDefinition, toOrder, wantImages);
              for (std::size_t i = 0; i < in.size(); ++i) {
                // The same format moves every byte, padding too; another writes it as zeros.
                const std::size_t at = i * to.size;
                // Between different formats all bytes of the element have to match, padding
                // included. For a format recoded to itself, both sides are first read back as
                // patterns, so only what PatternFromBytes takes in is compared.
                const bool same =
                    from.id == to.id
                        ? reference::PatternFromBytes(toDefinition, toOrder == ByteOrder::kBig,
                                                      got + at) ==
                              reference::PatternFromBytes(
                                  toDefinition, toOrder == ByteOrder::kBig,
                                  reinterpret_cast<const std::uint8_t*>(wantBytes.data()) + at)
                        : std::equal(out.begin() + static_cast<std::ptrdiff_t>(at),
                                     out.begin() + static_cast<std::ptrdiff_t>(at + to.size),
                                     wantBytes.begin() + static_cast<std::ptrdiff_t>(at));
                ASSERT_TRUE(same) << what << ", from " << Hex(in[i]) << ": got "
                                  << Hex(reference::PatternFromBytes(
                                         toDefinition, toOrder == ByteOrder::kBig, got + at))
                                  << ", the model " << Hex(wantImages[i]);
              }
              // Comes after the elements, so a wrong value is reported with its pattern before a
              // total that it may also have spoiled.
              ASSERT_EQ(CountsText(counts), CountsText(want)) << what;
            }
          }
        }
      }
    }
  }
}

// Known values, worked by hand from the formats' definitions: 1.0 = 0.1 x 2^1 in VAX, pi from its
// binary digits 11.0010 0100 0011 1111 0110 1010 1000 1000 1000 0101 1010 0011 ...
struct Vector {
  // Need not be unique alone: VaxFPi stands twice with different roundings, and the suffix added
  // at the instantiation separates the two.
  const char* name;
  ArrayFormat from;
  ArrayFormat to;
  // Matters where bits are lost: pi goes on with 1010... after the 24 significant bits of VAX F,
  // so truncation ends in 0FDA and rounding to nearest in 0FDB.
  Rounding rounding;
  // The high half is 0 for formats of up to 64 bits. For x87, sign and exponent stand there,
  // 0x3FFF for 1.0, and the low half is the significand with its explicit leading 1,
  // 0x8000000000000000.
  std::uint64_t inHigh, inLow;  // the register images
  std::uint64_t outHigh, outLow;
};

using enum ArrayFormat;
constexpr Rounding kNearest = Rounding::kNearest;
constexpr Rounding kTruncate = Rounding::kTruncate;

// clang-format off
constexpr Vector kVectors[] = {
  {"VaxFOne", kBinary32, kVaxF, kNearest, 0, 0x3F800000, 0, 0x40800000},
  {"VaxFOneRead", kVaxF, kBinary32, kTruncate, 0, 0x40800000, 0, 0x3F800000},
  {"VaxDOne", kBinary64, kVaxD, kNearest, 0, 0x3FF0000000000000, 0, 0x4080000000000000},
  {"VaxGOne", kBinary64, kVaxG, kNearest, 0, 0x3FF0000000000000, 0, 0x4010000000000000},
  {"VaxHOne", kBinary64, kVaxH, kNearest, 0, 0x3FF0000000000000, 0x4001000000000000, 0},
  // pi in binary128, 0x4000921FB54442D18469898CC51701B8: 113 bits, the last rounded up
  {"VaxFPi", kBinary128, kVaxF, kNearest, 0x4000921FB54442D1, 0x8469898CC51701B8, 0, 0x41490FDB},
  {"VaxFPi", kBinary128, kVaxF, kTruncate, 0x4000921FB54442D1, 0x8469898CC51701B8, 0, 0x41490FDA},
  {"VaxDPi", kBinary128, kVaxD, kNearest, 0x4000921FB54442D1, 0x8469898CC51701B8, 0, 0x41490FDAA22168C2},
  {"VaxGPi", kBinary128, kVaxG, kNearest, 0x4000921FB54442D1, 0x8469898CC51701B8, 0, 0x402921FB54442D18},
  {"VaxHPi", kBinary128, kVaxH, kNearest, 0x4000921FB54442D1, 0x8469898CC51701B8, 0x4002921FB54442D1, 0x8469898CC51701B8},
  {"VaxHPiRead", kVaxH, kBinary128, kTruncate, 0x4002921FB54442D1, 0x8469898CC51701B8, 0x4000921FB54442D1, 0x8469898CC51701B8},
  // The indefinite: sign, exponent all ones, J, the quiet bit.
  {"X87Indefinite", kBinary64, kX87Extended, kNearest, 0, 0xFFF8000000000000, 0xFFFF, 0xC000000000000000},
  {"X87IndefiniteRead", kX87Extended16, kBinary64, kTruncate, 0xFFFF, 0xC000000000000000, 0, 0xFFF8000000000000},
  {"X87Unnormal", kX87Extended, kBinary32, kNearest, 0x3FFF, 0x4000000000000000, 0, 0xFFC00000},
  // Exponent 0 with J: valued as exponent 1, 1.0 x 2^-16382 and 1.5 x 2^-16382.
  {"X87PseudoDenormal", kX87Extended, kBinary128, kNearest, 0, 0x8000000000000000, 0x0001000000000000, 0},
  {"X87PseudoDenormalHalf", kX87Extended, kBinary128, kNearest, 0, 0xC000000000000000, 0x0001800000000000, 0},
  {"X87PseudoDenormalNormalized", kX87Extended, kX87Extended16, kTruncate, 0, 0x8000000000000000, 1, 0x8000000000000000},
  {"Binary16Largest", kBinary64, kBinary16, kNearest, 0, 0x40EFFC0000000000, 0, 0x7BFF},
  {"Binary16Least", kBinary64, kBinary16, kNearest, 0, 0x3E70000000000000, 0, 0x0001},
  {"Fp8E4m3Largest", kBinary64, kFp8E4m3, kNearest, 0, 0x407C000000000000, 0, 0x7E},
  {"Fp8E5m2Largest", kBinary64, kFp8E5m2, kNearest, 0, 0x40EC000000000000, 0, 0x7B},
  {"Bfloat16TopHalf", kBinary32, kBfloat16, kTruncate, 0, 0x40490FDB, 0, 0x4049},
  {"Bfloat16TopHalfNegative", kBinary32, kBfloat16, kTruncate, 0, 0xC2F6E979, 0, 0xC2F6},
};
// clang-format on

class KnownVector : public testing::TestWithParam<Vector> {};

// VaxFOne, traced: 1.0 is 0.1 x 2^1 in binary, and with bias 128 its exponent field is 129 = 0x81.
// Above 23 fraction bits of 0 this gives 0x40800000, which ModelBytes then lays out as the
// expected bytes.
TEST_P(KnownVector, Recoded) {
  const Vector& v = GetParam();
  const Format& from = FormatOf(v.from);
  const Format& to = FormatOf(v.to);
  // Widened to 128 bits before the shift, since shifting a 64-bit integer by 64 is undefined.
  const Image in = Image{v.inHigh} << 64 | v.inLow;
  const Image want = Image{v.outHigh} << 64 | v.outLow;
  for (const ByteOrder order : kOrders) {
    const std::vector<std::byte> bytes = ModelBytes(DefinitionOf(from), order, {in});
    std::vector<std::byte> out(to.size);
    RecodeCounts counts;
    // The last member, saturation, is left to its default in RecodeSpec. Both sides use the same
    // order here; mixed orders are the business of EveryPairAsTheModel.
    ASSERT_EQ(Recode({v.from, order, v.to, order, v.rounding}, bytes, out, counts),
              RecodeStatus::kDone);
    EXPECT_EQ(out, ModelBytes(DefinitionOf(to), order, {want})) << OrderName(order);
  }
}

INSTANTIATE_TEST_SUITE_P(Recode, KnownVector, testing::ValuesIn(kVectors), [](const auto& param) {
  return std::string(param.param.name) +
         (param.param.rounding == Rounding::kNearest ? "_Nearest" : "_Truncate");
});

// std::byte has no implicit conversion from integers, so a plain list of numbers cannot fill such
// a vector. Values must be below 256, as the cast keeps the low eight bits.
std::vector<std::byte> ByteList(std::initializer_list<unsigned> values) {
  std::vector<std::byte> bytes;
  for (const unsigned v : values) bytes.push_back(static_cast<std::byte>(v));
  return bytes;
}

// The bytes in memory: VAX's words whatever the order asked, x87's ten bytes and padding.
TEST(RecodeFormats, BytesInMemory) {
  struct Case {
    ArrayFormat to;
    ByteOrder order;
    std::vector<std::byte> bytes;
  };
  // The source is 1.0 each time. As VAX F it is 0x40800000, stored as the words 4080 and 0000,
  // each with its low byte first: 80 40 00 00. In x87's 16-byte form the six padding bytes come
  // last in little-endian and first in big-endian order. The low part of System/360 extended has
  // the characteristic 0x33, which is 0x41 less the 14 digits of the high part.
  const std::vector<Case> cases{
      {kVaxF, ByteOrder::kLittle, ByteList({0x80, 0x40, 0x00, 0x00})},
      {kVaxF, ByteOrder::kBig, ByteList({0x80, 0x40, 0x00, 0x00})},
      {kVaxG, ByteOrder::kBig, ByteList({0x10, 0x40, 0, 0, 0, 0, 0, 0})},
      {kX87Extended, ByteOrder::kLittle, ByteList({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {kX87Extended16, ByteOrder::kLittle,
       ByteList({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0})},
      {kX87Extended16, ByteOrder::kBig,
       ByteList({0, 0, 0, 0, 0, 0, 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0})},
      {kHfpExtended, ByteOrder::kBig,
       ByteList({0x41, 0x10, 0, 0, 0, 0, 0, 0, 0x33, 0, 0, 0, 0, 0, 0, 0})},
  };
  const std::vector<std::byte> one = ByteList({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // binary64 1.0
  for (const Case& c : cases) {
    // Filled with 0x55 beforehand, so that a byte Recode leaves unwritten, such as padding, does
    // not pass for an expected zero.
    std::vector<std::byte> out(c.bytes.size(), std::byte{0x55});
    RecodeCounts counts;
    ASSERT_EQ(Recode({kBinary64, ByteOrder::kLittle, c.to, c.order, kNearest}, one, out, counts),
              RecodeStatus::kDone);
    EXPECT_EQ(out, c.bytes) << FormatName(c.to) << " " << OrderName(c.order);
  }
}

// Padding read with bytes in it is written as zeros, also when only the bytes would move.
TEST(RecodeFormats, PaddingWrittenAsZeros) {
  const std::vector<std::byte> in =
      ByteList({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 1, 2, 3, 4, 5, 6});  // 1.0, then padding
  const std::vector<std::byte> little =
      ByteList({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0});
  const std::vector<std::byte> big =
      ByteList({0, 0, 0, 0, 0, 0, 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0});
  for (const RecodeLoops loops : {RecodeLoops::kGeneric, RecodeLoops::kPortable}) {
    // With equal orders the element could be copied as it is, and the bytes 1 to 6 with it; the
    // other order also moves the padding to the front. Zeros are expected there in both cases.
    for (const auto& [order, expected] :
         {std::pair{ByteOrder::kLittle, little}, std::pair{ByteOrder::kBig, big}}) {
      std::vector<std::byte> out(in.size());
      RecodeCounts counts;
      const RecodeSpec recoding{kX87Extended16, ByteOrder::kLittle, kX87Extended16, order,
                                kTruncate};
      ASSERT_EQ(RecodeOn(loops, recoding, in, out, counts), RecodeStatus::kDone);
      EXPECT_EQ(out, expected) << OrderName(order);
      EXPECT_EQ(counts.exact, 1u);
    }
  }
}

// In place, for formats of the same size: the result of a separate output array.
TEST(RecodeFormats, InPlaceOfEqualSizes) {
  for (const Format& from : kFormats) {
    const std::vector<Image> in = Patterns(from);
    const std::vector<std::byte> bytes = ModelBytes(DefinitionOf(from), ByteOrder::kLittle, in);
    for (const Format& to : kFormats) {
      // With unequal sizes, element i would start at different offsets for reading and writing,
      // and a larger output would not fit the buffer. Pairs in which either format has dialog set
      // are skipped as well.
      if (from.size != to.size || from.dialog || to.dialog) continue;
      const RecodeSpec recoding{from.id, ByteOrder::kLittle, to.id, ByteOrder::kBig, kNearest};
      std::vector<std::byte> separate(bytes.size());
      // A copy, because the call in place overwrites its input and bytes is needed again for the
      // next target format.
      std::vector<std::byte> inPlace = bytes;
      RecodeCounts separateCounts;
      RecodeCounts inPlaceCounts;
      ASSERT_EQ(Recode(recoding, bytes, separate, separateCounts), RecodeStatus::kDone);
      // Input and output are the same memory, so an element has to be read in full before its slot
      // is written.
      ASSERT_EQ(Recode(recoding, inPlace, inPlace, inPlaceCounts), RecodeStatus::kDone);
      EXPECT_EQ(inPlace, separate) << from.name << " to " << to.name;
      EXPECT_EQ(CountsText(inPlaceCounts), CountsText(separateCounts)) << from.name;
    }
  }
}

}  // namespace

}  // namespace kelvarin
