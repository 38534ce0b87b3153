// The C interface: every pair of formats, both roundings and byte orders against the reference
// model, element by element and kind by kind; the registry's rows and keys as the C side sees
// them; the statuses of arrays that break the rules; the text conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <kelvarin/convert.h>
#include <kelvarin/kelvarin.h>
#include "recode_elements.h"
#include "reference_recode.h"

namespace kelvarin {
namespace {

// Random patterns with the edges of every format among them: zeros, all ones in the exponent,
// the smallest and largest exponents, characteristic 0.
std::vector<std::uint64_t> SomePatterns(ArrayFormat format, unsigned seed) {
  // The seed is fixed by the caller, so a failing pattern comes up again on the next run.
  std::mt19937_64 rng(seed);
  const bool wide = ElementSize(format) == 8;
  std::vector<std::uint64_t> patterns{0, wide ? UINT64_C(0x8000000000000000) : 0x80000000u};
  for (int i = 0; i < 4000; ++i) {
    std::uint64_t p = rng();
    // The lowest exponent bit of binary64 is bit 52, that of binary32 bit 23. In the narrow case
    // the eleven-bit mask covers bits 23 to 33, so it also clears or sets the sign, bit 31; what
    // lies above bit 31 is cut off when the pattern is stored.
    const int top = wide ? 52 : 23;
    if (i % 5 == 1) p &= ~(UINT64_C(0x7FF) << top);  // IEEE subnormals, small System/360
    if (i % 5 == 2) p |= UINT64_C(0x7FF) << top;     // IEEE infinities and NaNs
    patterns.push_back(wide ? p : p & 0xFFFFFFFFu);
  }
  return patterns;
}

// The dialog's formats, whose patterns fit 64 bits: the engine's tests take every other.
TEST(CInterface, RecodeMatchesTheReferenceModel) {
  // Each pair runs through both roundings and three input orders, while the output order stays
  // little-endian. The patterns are encoded to bytes, converted by the C function, decoded again
  // and compared with what the reference model makes of the same patterns.
  for (const Format& from : kFormats) {
    for (const Format& to : kFormats) {
      if (!from.dialog || !to.dialog) continue;
      for (const int rounding : {KV_ROUND_TRUNCATE, KV_ROUND_NEAREST}) {
        for (const int order : {KV_ORDER_LITTLE, KV_ORDER_BIG, KV_ORDER_USUAL}) {
          // The seed depends on the source format alone, so every target, rounding and order is
          // tried on the same patterns.
          const std::vector<std::uint64_t> patterns =
              SomePatterns(from.id, static_cast<unsigned>(from.id) * 7 + 1);
          // The encoder needs a real byte order, so the usual one is looked up here. The C
          // function is still given KV_ORDER_USUAL and has to resolve it by itself; if it chose
          // another order, the results would differ.
          const ByteOrder byteOrder =
              order == KV_ORDER_USUAL ? from.usualOrder : static_cast<ByteOrder>(order);
          const std::vector<std::byte> in = EncodeElements(from.id, byteOrder, patterns);
          std::vector<std::byte> out(patterns.size() * to.size);
          const kv_recode_spec spec{kv_format_by_name(from.name), order, kv_format_by_name(to.name),
                                    KV_ORDER_LITTLE, rounding};
          // Must start at zero, because kv_recode adds to the counts it is given.
          kv_counts counts{};
          ASSERT_EQ(kv_recode(&spec, in.data(), in.size(), out.data(), out.size(), &counts), KV_OK);
          const std::vector<std::uint64_t> results = DecodeElements(to.id, ByteOrder::kLittle, out);
          RecodeCounts expected;
          for (std::size_t i = 0; i < patterns.size(); ++i) {
            const reference::Recoded r = reference::RecodeElement(
                from.id, to.id, static_cast<Rounding>(rounding), patterns[i]);
            // An assertion, so the first wrong element ends the test and is the only one printed,
            // instead of thousands that follow from the same cause.
            ASSERT_EQ(results[i], r.pattern)
                << from.name << " to " << to.name << " " << ElementHex(from.id, patterns[i]);
            reference::AddTo(r.kinds, expected);
          }
          EXPECT_EQ(counts.elements, patterns.size());
          for (int kind = 0; kind < kv_kind_count(); ++kind) {
            // The C side numbers the kinds by their place in kOutcomeKinds. Each row holds the key
            // and a pointer to the matching member of RecodeCounts, so one index ties the C count
            // to the expected one.
            const OutcomeKind& row = kOutcomeKinds[static_cast<std::size_t>(kind)];
            EXPECT_STREQ(kv_kind_key(kind), row.key);
            EXPECT_EQ(counts.kinds[kind], expected.*row.count)
                << from.name << " to " << to.name << ": " << row.key;
          }
        }
      }
    }
  }
}

// The counts are running totals, so that an array can be converted in pieces with one kv_counts.
// One call fills `once` and two identical calls fill `twice`: with 4002 patterns the element
// counts are 4002 and 8004.
TEST(CInterface, CountsAddUp) {
  const std::vector<std::uint64_t> patterns = SomePatterns(ArrayFormat::kHfpShort, 3);
  const std::vector<std::byte> in =
      EncodeElements(ArrayFormat::kHfpShort, ByteOrder::kBig, patterns);
  std::vector<std::byte> out(in.size());
  const kv_recode_spec spec{kv_format_by_name("hfp-short"), KV_ORDER_USUAL,
                            kv_format_by_name("binary32"), KV_ORDER_USUAL, KV_ROUND_NEAREST};
  kv_counts once{};
  kv_counts twice{};
  ASSERT_EQ(kv_recode(&spec, in.data(), in.size(), out.data(), out.size(), &once), KV_OK);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(kv_recode(&spec, in.data(), in.size(), out.data(), out.size(), &twice), KV_OK);
  }
  EXPECT_EQ(twice.elements, 2 * once.elements);
  // Goes through all the slots and not just the kinds in use, so a stray count past the last kind
  // would show unless it doubled too.
  for (int kind = 0; kind < KV_KIND_SLOTS; ++kind)
    EXPECT_EQ(twice.kinds[kind], 2 * once.kinds[kind]);
}

TEST(CInterface, RegistryRows) {
  // Format numbers of the C interface are the ids of the C++ registry. The test goes from name to
  // number to row and compares the fields, so a number that is off by one is caught at the first
  // row.
  ASSERT_EQ(kv_format_count(), static_cast<int>(kFormats.size()));
  for (const Format& row : kFormats) {
    const int format = kv_format_by_name(row.name);
    ASSERT_EQ(format, static_cast<int>(row.id));
    kv_format_info info{};
    ASSERT_EQ(kv_format_info_of(format, &info), KV_OK);
    EXPECT_STREQ(info.name, row.name);
    EXPECT_STREQ(info.title, row.title);
    EXPECT_EQ(info.size, static_cast<int>(row.size));
    EXPECT_EQ(info.family, static_cast<int>(row.family));
    EXPECT_EQ(info.usual_order, static_cast<int>(row.usualOrder));
  }
  kv_format_info info{};
  // Formats are numbered from 0, so the count itself is the first number that names none.
  EXPECT_EQ(kv_format_info_of(kv_format_count(), &info), KV_UNKNOWN_FORMAT);
  // The beginning of a name such as hfp-short is not enough: only a whole name is found.
  EXPECT_EQ(kv_format_by_name("hfp"), -1);
  EXPECT_EQ(kv_format_by_name(nullptr), -1);
  // Key and index must be inverse to each other for every kind, since callers find a slot of
  // kv_counts by its key.
  for (int kind = 0; kind < kv_kind_count(); ++kind)
    EXPECT_EQ(kv_kind_index(kv_kind_key(kind)), kind);
  EXPECT_EQ(kv_kind_key(kv_kind_count()), nullptr);
  EXPECT_EQ(kv_kind_index("lost"), -1);
}

// Each case breaks one rule and must be refused before anything is written or counted. Input and
// output lie in one buffer, so the offsets alone decide whether they overlap.
TEST(CInterface, ArraysThatBreakTheRules) {
  const int shortFormat = kv_format_by_name("hfp-short");
  const int longFormat = kv_format_by_name("hfp-long");
  // The filling makes a write visible: a short element 41414141 converted to long would become
  // 4141414100000000, which differs from what was there.
  std::vector<std::byte> bytes(64, std::byte{0x41});
  const std::vector<std::byte> before = bytes;
  // Offsets and sizes are in bytes, counted within the 64 bytes of the buffer.
  struct Case {
    kv_recode_spec spec;
    std::size_t inOffset, inBytes, outOffset, outBytes;
    kv_status status;
  };
  // A short element has 4 bytes and a long one 8. So 6 bytes are one and a half elements; 16 bytes
  // are four elements, which need 32 bytes of output and not 24; and input bytes 0 to 15 meet an
  // output that starts at 8. The last three cases give a format, an order and a rounding that do
  // not exist, and all share one status.
  const Case cases[] = {
      {{shortFormat, KV_ORDER_USUAL, longFormat, KV_ORDER_USUAL, 0},
       0,
       6,
       32,
       32,
       KV_PARTIAL_ELEMENT},
      {{shortFormat, KV_ORDER_USUAL, longFormat, KV_ORDER_USUAL, 0},
       0,
       16,
       32,
       24,
       KV_OUTPUT_TOO_SMALL},
      {{shortFormat, KV_ORDER_USUAL, longFormat, KV_ORDER_USUAL, 0}, 0, 16, 8, 32, KV_OVERLAP},
      {{kv_format_count(), KV_ORDER_USUAL, longFormat, KV_ORDER_USUAL, 0},
       0,
       16,
       32,
       32,
       KV_UNKNOWN_FORMAT},
      {{shortFormat, 2, longFormat, KV_ORDER_USUAL, 0}, 0, 16, 32, 32, KV_UNKNOWN_FORMAT},
      {{shortFormat, KV_ORDER_USUAL, longFormat, KV_ORDER_USUAL, 2},
       0,
       16,
       32,
       32,
       KV_UNKNOWN_FORMAT},
  };
  for (const Case& c : cases) {
    kv_counts counts{};
    EXPECT_EQ(kv_recode(&c.spec, bytes.data() + c.inOffset, c.inBytes, bytes.data() + c.outOffset,
                        c.outBytes, &counts),
              c.status);
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(counts.elements, 0u);
  }
  const kv_recode_spec spec{shortFormat, KV_ORDER_USUAL, longFormat, KV_ORDER_USUAL, 0};
  EXPECT_EQ(kv_recode(nullptr, bytes.data(), 8, bytes.data() + 32, 16, nullptr), KV_NULL_ARGUMENT);
  EXPECT_EQ(kv_recode(&spec, nullptr, 8, bytes.data() + 32, 16, nullptr), KV_NULL_ARGUMENT);
  // Null arrays are allowed when their sizes are 0, and null counts mean that none are wanted. The
  // line above shows that a null input with a size is refused.
  EXPECT_EQ(kv_recode(&spec, nullptr, 0, nullptr, 0, nullptr), KV_OK);
  // The cast holds only while both enumerations give these statuses the same numbers; equal texts
  // confirm it.
  for (const RecodeStatus status :
       {RecodeStatus::kPartialElement, RecodeStatus::kOutputTooSmall, RecodeStatus::kOverlap}) {
    EXPECT_STREQ(kv_status_text(static_cast<kv_status>(status)), StatusText(status));
  }
}

// The C++ Convert is the measure here: the C function must give the same five texts for the same
// options, whatever those texts are.
TEST(CInterface, ConvertGivesTheFiveResults) {
  struct Case {
    const char* text;
    kv_convert_options options;
  };
  // Between them the cases use three kinds of input, both pattern sizes, both word orders, and
  // strict on and off.
  const Case cases[] = {
      {"0.1", {KV_INPUT_DECIMAL, 64, KV_WORDS_REGISTER, 0}},
      {"-118.625", {KV_INPUT_DECIMAL, 64, KV_WORDS_MEMORY, 1}},
      {"C276 A000", {KV_INPUT_NON_INTEL, 32, KV_WORDS_REGISTER, 0}},
      {"4009 21FB 5444 2D18", {KV_INPUT_INTEL, 64, KV_WORDS_REGISTER, 1}},
  };
  for (const Case& c : cases) {
    kv_convert_results results;
    ASSERT_EQ(kv_convert(c.text, std::strlen(c.text), &c.options, &results), KV_OK) << c.text;
    // Translates the C options to the C++ ones: bits of 32 select k32, and a strict that is not 0
    // becomes true.
    const ConvertResults expected =
        Convert(c.text, {static_cast<TextInput>(c.options.input),
                         c.options.bits == 32 ? PatternBits::k32 : PatternBits::k64,
                         static_cast<TextWordOrder>(c.options.order), c.options.strict != 0});
    EXPECT_EQ(results.decimal, expected.decimal);
    EXPECT_EQ(results.x86_double, expected.x86Double);
    EXPECT_EQ(results.x86_single, expected.x86Single);
    EXPECT_EQ(results.hfp_long, expected.hfpLong);
    EXPECT_EQ(results.hfp_short, expected.hfpShort);
  }
}

TEST(CInterface, ConvertEmptyAndRejected) {
  kv_convert_results results;
  kv_convert_options options{KV_INPUT_DECIMAL, 64, KV_WORDS_REGISTER, 1};
  ASSERT_EQ(kv_convert("2xyz", 4, &options, &results), KV_REJECTED);
  // Columns count from 1: in "2xyz" the number ends after the first character, and the x stands in
  // column 2.
  EXPECT_EQ(results.column, 2u);
  EXPECT_STREQ(results.reason, "unexpected text after the number");
  options.strict = 0;
  EXPECT_EQ(kv_convert("", 0, &options, &results), KV_EMPTY);
  // A null text is accepted along with a length of 0 and counts as empty, not as a null argument.
  EXPECT_EQ(kv_convert(nullptr, 0, &options, &results), KV_EMPTY);
  // Patterns have 32 or 64 bits; another size is refused even though the text is decimal.
  options.bits = 16;
  EXPECT_EQ(kv_convert("1", 1, &options, &results), KV_UNKNOWN_FORMAT);
}

}  // namespace
}  // namespace kelvarin
