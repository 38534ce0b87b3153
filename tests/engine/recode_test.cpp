// Recode: hand-worked elements, every element against CExtReal (truncation) and the reference
// model (both roundings) with their counts, on the generic path and on every kernel, counted and
// not, byte orders, the same format and in-place recoding.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "patterns/patterns.h"
#include "recode_cases.h"
#include "recode_counts_text.h"
#include "recode_elements.h"
#include "recode_loops.h"
#include "reference_recode.h"

namespace kelvarin {

namespace {

// The dialog's formats, which the working value reads and the kernels convert (recode_formats_test
// takes every format of the registry through the model).
const std::vector<ArrayFormat> kDialogFormats = [] {
  std::vector<ArrayFormat> formats;
  for (const Format& f : kFormats) {
    if (f.dialog) formats.push_back(f.id);
  }
  return formats;
}();
constexpr ByteOrder kOrders[] = {ByteOrder::kLittle, ByteOrder::kBig};
constexpr Rounding kRoundings[] = {Rounding::kTruncate, Rounding::kNearest};

// Recode as it chooses its loops, and each set of loops: the generic path and the kernels.
const std::vector<NamedRecoder> kRecoders = [] {
  std::vector<NamedRecoder> recoders{{"Recode", &Recode}};
  for (const NamedRecoder& r : LoopRecoders()) recoders.push_back(r);
  return recoders;
}();

// The same with no counts: Recode as it chooses, then each set of the kernels' loops.
const std::vector<NamedUncountedRecoder> kUncounted = [] {
  std::vector<NamedUncountedRecoder> recoders{{"Recode uncounted", &Recode}};
  for (const NamedUncountedRecoder& r : UncountedRecoders()) recoders.push_back(r);
  return recoders;
}();

struct Output {
  std::vector<std::uint64_t> patterns;
  RecodeCounts counts;
};

Output RecodeAll(Recoder recode, const RecodeSpec& recoding,
                 const std::vector<std::uint64_t>& patterns) {
  const std::vector<std::byte> in = EncodeElements(recoding.from, recoding.fromOrder, patterns);
  std::vector<std::byte> out(patterns.size() * ElementSize(recoding.to));
  Output o;
  EXPECT_EQ(recode(recoding, in, out, o.counts), RecodeStatus::kDone);
  o.patterns = DecodeElements(recoding.to, recoding.toOrder, out);
  return o;
}

std::string Describe(const RecodeSpec& recoding) {
  return std::string(FormatName(recoding.from)) + " " + OrderName(recoding.fromOrder) + " to " +
         FormatName(recoding.to) + " " + OrderName(recoding.toOrder) + ", " +
         RoundingName(recoding.rounding);
}

// Recode with no counts on every loop gives the patterns wanted, element by element.
void ExpectUncounted(const RecodeSpec& recoding, const std::vector<std::uint64_t>& patterns,
                     const std::vector<std::uint64_t>& wanted) {
  const std::vector<std::byte> in = EncodeElements(recoding.from, recoding.fromOrder, patterns);
  for (const NamedUncountedRecoder& r : kUncounted) {
    std::vector<std::byte> out(patterns.size() * ElementSize(recoding.to));
    ASSERT_EQ(r.recode(recoding, in, out), RecodeStatus::kDone) << r.name;
    const std::vector<std::uint64_t> got = DecodeElements(recoding.to, recoding.toOrder, out);
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      ASSERT_EQ(ElementHex(recoding.to, got[i]), ElementHex(recoding.to, wanted[i]))
          << r.name << ", " << Describe(recoding) << ", from "
          << ElementHex(recoding.from, patterns[i]);
    }
  }
}

// Random patterns of a format with the exponents where the rules change weighted in, from the
// patterns shared with verify: zeros, subnormals, infinities and NaNs, the ends of the ranges,
// fractions of few and of many bits and near ties, unnormalized fractions and characteristic 0.
std::vector<std::uint64_t> Patterns(ArrayFormat format, std::size_t count, unsigned seed) {
  std::vector<std::uint64_t> patterns;
  for (std::size_t i = 0; i < count; ++i) {
    ItemRandom rng(seed, static_cast<std::uint64_t>(format), i);
    patterns.push_back(patterns::RandomPattern(format, rng));
  }
  return patterns;
}

}  // namespace

namespace recode_cases {

void PrintTo(const Case& c, std::ostream* os) {
  *os << FormatName(c.from) << " " << ElementHex(c.from, c.in) << " to " << FormatName(c.to) << " "
      << ElementHex(c.to, c.out);
}

}  // namespace recode_cases

namespace {

// Hand-worked elements, each in every pair of byte orders, on every loop.
class RecodeCase : public testing::TestWithParam<recode_cases::Case> {};

TEST_P(RecodeCase, BitsAndCounts) {
  const recode_cases::Case& c = GetParam();
  for (const Rounding rounding : kRoundings) {
    if (!recode_cases::Holds(c, rounding)) continue;
    for (const ByteOrder fromOrder : kOrders) {
      for (const ByteOrder toOrder : kOrders) {
        const RecodeSpec recoding{c.from, fromOrder, c.to, toOrder, rounding};
        for (const NamedRecoder& r : kRecoders) {
          const Output o = RecodeAll(r.recode, recoding, {c.in});
          EXPECT_EQ(ElementHex(c.to, o.patterns[0]), ElementHex(c.to, c.out))
              << r.name << ", " << Describe(recoding);
          EXPECT_EQ(CountsText(o.counts), CountsText(recode_cases::CountsOf(c.kinds)))
              << r.name << ", " << Describe(recoding);
        }
        ExpectUncounted(recoding, {c.in}, {c.out});
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recode, RecodeCase, testing::ValuesIn(recode_cases::kCases),
                         [](const auto& param) { return recode_cases::TestName(param.param); });

// Every pair of formats, every byte order, every loop: truncation gives CExtReal's bits, both
// roundings the reference model's, and the counts are the sums of the model's kinds.
TEST(Recode, EveryElementAsWorkingValueAndModel) {
  for (const ArrayFormat from : kDialogFormats) {
    const std::vector<std::uint64_t> in = Patterns(from, 20000, 11 + static_cast<unsigned>(from));
    for (const ArrayFormat to : kDialogFormats) {
      for (const Rounding rounding : kRoundings) {
        RecodeCounts want;
        std::vector<std::uint64_t> wantPatterns(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
          const reference::Recoded r = reference::RecodeElement(from, to, rounding, in[i]);
          reference::AddTo(r.kinds, want);
          wantPatterns[i] = r.pattern;
        }
        for (const ByteOrder fromOrder : kOrders) {
          for (const ByteOrder toOrder : kOrders) {
            const RecodeSpec recoding{from, fromOrder, to, toOrder, rounding};
            for (const NamedRecoder& r : kRecoders) {
              const Output o = RecodeAll(r.recode, recoding, in);
              ASSERT_EQ(CountsText(o.counts), CountsText(want))
                  << r.name << ", " << Describe(recoding);
              for (std::size_t i = 0; i < in.size(); ++i) {
                ASSERT_EQ(ElementHex(to, o.patterns[i]), ElementHex(to, wantPatterns[i]))
                    << r.name << ", " << Describe(recoding) << ", from " << ElementHex(from, in[i]);
                if (rounding == Rounding::kTruncate && from != to) {
                  ASSERT_EQ(ElementHex(to, o.patterns[i]),
                            ElementHex(to, WorkingValueRecode(from, to, in[i])))
                      << r.name << ", " << Describe(recoding) << ", from "
                      << ElementHex(from, in[i]);
                }
              }
            }
            ExpectUncounted(recoding, in, wantPatterns);
          }
        }
      }
    }
  }
}

// The same format leaves every pattern as it is, byte order aside; all count as exact.
TEST(Recode, SameFormatMovesOnlyBytes) {
  for (const ArrayFormat format : kDialogFormats) {
    std::vector<std::uint64_t> in = Patterns(format, 1000, 3);
    for (const ByteOrder fromOrder : kOrders) {
      for (const ByteOrder toOrder : kOrders) {
        const RecodeSpec recoding{format, fromOrder, format, toOrder, Rounding::kNearest};
        const Output o = RecodeAll(&Recode, recoding, in);
        EXPECT_EQ(o.patterns, in) << Describe(recoding);
        RecodeCounts want;
        want.elements = want.exact = in.size();
        EXPECT_EQ(CountsText(o.counts), CountsText(want)) << Describe(recoding);
      }
    }
  }
}

// In place, for formats of the same size: the result of a separate output array.
TEST(Recode, InPlaceOfEqualSizes) {
  for (const ArrayFormat from : kDialogFormats) {
    const std::vector<std::uint64_t> patterns = Patterns(from, 5000, 17);
    for (const ArrayFormat to : kDialogFormats) {
      if (ElementSize(from) != ElementSize(to)) continue;
      for (const Rounding rounding : kRoundings) {
        for (const ByteOrder fromOrder : kOrders) {
          const RecodeSpec recoding{from, fromOrder, to, ByteOrder::kBig, rounding};
          const Output separate = RecodeAll(&Recode, recoding, patterns);
          std::vector<std::byte> bytes = EncodeElements(from, fromOrder, patterns);
          RecodeCounts counts;
          EXPECT_EQ(Recode(recoding, bytes, bytes, counts), RecodeStatus::kDone);
          EXPECT_EQ(DecodeElements(to, ByteOrder::kBig, bytes), separate.patterns)
              << Describe(recoding);
          EXPECT_EQ(CountsText(counts), CountsText(separate.counts)) << Describe(recoding);
          std::vector<std::byte> uncounted = EncodeElements(from, fromOrder, patterns);
          EXPECT_EQ(Recode(recoding, uncounted, uncounted), RecodeStatus::kDone);
          EXPECT_EQ(uncounted, bytes) << "uncounted, " << Describe(recoding);
        }
      }
    }
  }
}

// Counts add to what the caller passes, and a run cut into pieces counts as a whole; no input,
// no output and no counts but zeros.
TEST(Recode, CountsAddUp) {
  const std::vector<std::uint64_t> patterns = Patterns(ArrayFormat::kHfpLong, 3001, 23);
  const RecodeSpec recoding{ArrayFormat::kHfpLong, ByteOrder::kBig, ArrayFormat::kBinary32,
                            ByteOrder::kLittle, Rounding::kNearest};
  const Output whole = RecodeAll(&Recode, recoding, patterns);
  RecodeCounts pieces;
  for (std::size_t at = 0; at < patterns.size(); at += 700) {
    const std::vector<std::uint64_t> piece(
        patterns.begin() + static_cast<std::ptrdiff_t>(at),
        patterns.begin() + static_cast<std::ptrdiff_t>(std::min(at + 700, patterns.size())));
    pieces += RecodeAll(&Recode, recoding, piece).counts;
  }
  EXPECT_EQ(CountsText(pieces), CountsText(whole.counts));
  EXPECT_EQ(whole.counts.elements, patterns.size());

  RecodeCounts none;
  EXPECT_EQ(Recode(recoding, {}, {}, none), RecodeStatus::kDone);
  EXPECT_EQ(CountsText(none), CountsText(RecodeCounts{}));
}

// The recodings with a shorter way for runs of everyday elements: what an everyday element is,
// and elements that are not, each near the edge of what is.
struct EverydayRecoding {
  const char* name;
  ArrayFormat from;
  ArrayFormat to;
  std::uint64_t (*everyday)(std::mt19937_64& rng);
  std::vector<std::uint64_t> others;
};

const EverydayRecoding kEverydayRecodings[] = {
    {"ShortToBinary32",
     ArrayFormat::kHfpShort,
     ArrayFormat::kBinary32,
     [](std::mt19937_64& rng) -> std::uint64_t {
       // normalized, within binary32's normal range
       const auto bits = static_cast<std::uint32_t>(rng());
       return (bits & 0x80000000) | (0x22 + bits % (0x60 - 0x22 + 1)) << 24 | 0x00100000 |
              (bits >> 8 & 0x000FFFFF);
     },
     {0x21FFFFFF, 0x61100000, 0x41000000, 0x800FFFFF, 0x22080000}},
    {"LongToBinary64",
     ArrayFormat::kHfpLong,
     ArrayFormat::kBinary64,
     [](std::mt19937_64& rng) -> std::uint64_t {
       // a characteristic that is not 0 and a first digit that is not 0; most are cut
       const std::uint64_t bits = rng();
       return (bits & UINT64_C(0xFF00000000000000)) | UINT64_C(0x0010000000000000) |
              (bits >> 8 & UINT64_C(0x000FFFFFFFFFFFFF)) |
              (bits % 127 == 0 ? 0 : UINT64_C(1) << 56);
     },
     {UINT64_C(0x000FFFFFFFFFFFFF), UINT64_C(0x0010000000000001), UINT64_C(0x410FFFFFFFFFFFFF),
      UINT64_C(0x8000000000000000), UINT64_C(0x4100000000000000), UINT64_C(0xC100000000000007)}},
    {"Binary64ToLong",
     ArrayFormat::kBinary64,
     ArrayFormat::kHfpLong,
     [](std::mt19937_64& rng) -> std::uint64_t {
       // within the System/360 range with a characteristic of 1 or more: fields 767 to 1274
       const std::uint64_t bits = rng();
       return (bits & UINT64_C(0x800FFFFFFFFFFFFF)) | (767 + bits % (1275 - 767)) << 52;
     },
     {UINT64_C(0x2FEFFFFFFFFFFFFF), UINT64_C(0x2FBFFFFFFFFFFFFF), UINT64_C(0x4FB0000000000000),
      UINT64_C(0x8000000000000000), UINT64_C(0x0000000000000001), UINT64_C(0x7FF0000000000000),
      UINT64_C(0xFFF8000000000001)}},
    {"Binary32ToShort",
     ArrayFormat::kBinary32,
     ArrayFormat::kHfpShort,
     [](std::mt19937_64& rng) -> std::uint64_t {
       // normal numbers, most of them rounded to short, some ties
       const auto bits = static_cast<std::uint32_t>(rng());
       const std::uint32_t exponent = 1 + bits % 254;
       const auto more = static_cast<std::uint32_t>(rng());
       const std::uint32_t fraction = bits % 4 == 0 ? (more & 0x7FFFF8) | 4 : more & 0x7FFFFF;
       return (bits & 0x80000000) | exponent << 23 | fraction;
     },
     {0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0xFF800000, 0x7FC00001}},
};

class RecodeEverydayRuns : public testing::TestWithParam<EverydayRecoding> {};

// Runs of everyday elements alone, with one other element at the ends of a run of 240 and
// within, and with one in each of the first five runs, after which runs go unscanned for a while,
// everyday ones among them: against the model element by element and in their counts, in place
// as well, and truncated against the working value.
TEST_P(RecodeEverydayRuns, AsTheModel) {
  const EverydayRecoding& e = GetParam();
  std::mt19937_64 rng(34);
  std::vector<std::uint64_t> everyday(2000);
  for (auto& p : everyday) p = e.everyday(rng);
  const std::vector<std::vector<std::size_t>> layouts{
      {}, {0}, {239}, {240}, {600}, {1999}, {0, 241, 482, 723, 964}};
  for (const std::vector<std::size_t>& at : layouts) {
    for (const std::uint64_t other : e.others) {
      std::vector<std::uint64_t> patterns = everyday;
      for (const std::size_t i : at) patterns[i] = other;
      for (const Rounding rounding : kRoundings) {
        const RecodeSpec recoding{e.from, UsualOrder(e.from), e.to, UsualOrder(e.to), rounding};
        RecodeCounts want;
        std::vector<std::uint64_t> wanted;
        for (const std::uint64_t p : patterns) {
          const reference::Recoded r = reference::RecodeElement(e.from, e.to, rounding, p);
          reference::AddTo(r.kinds, want);
          wanted.push_back(r.pattern);
        }
        for (const NamedRecoder& r : kRecoders) {
          // In place too, where a run's source is gone once its elements are written.
          if (ElementSize(e.from) == ElementSize(e.to)) {
            std::vector<std::byte> bytes = EncodeElements(e.from, recoding.fromOrder, patterns);
            RecodeCounts counts;
            ASSERT_EQ(r.recode(recoding, bytes, bytes, counts), RecodeStatus::kDone);
            ASSERT_EQ(DecodeElements(e.to, recoding.toOrder, bytes), wanted)
                << r.name << ", in place, " << Describe(recoding) << ", others: " << at.size();
            ASSERT_EQ(CountsText(counts), CountsText(want))
                << r.name << ", in place, " << Describe(recoding) << ", others: " << at.size();
          }
          const Output o = RecodeAll(r.recode, recoding, patterns);
          ASSERT_EQ(CountsText(o.counts), CountsText(want))
              << r.name << ", " << Describe(recoding) << ", others: " << at.size();
          for (std::size_t i = 0; i < patterns.size(); ++i) {
            ASSERT_EQ(ElementHex(e.to, o.patterns[i]), ElementHex(e.to, wanted[i]))
                << r.name << ", " << Describe(recoding) << ", from "
                << ElementHex(e.from, patterns[i]);
            if (rounding == Rounding::kTruncate) {
              ASSERT_EQ(ElementHex(e.to, o.patterns[i]),
                        ElementHex(e.to, WorkingValueRecode(e.from, e.to, patterns[i])))
                  << r.name << ", from " << ElementHex(e.from, patterns[i]);
            }
          }
        }
        ExpectUncounted(recoding, patterns, wanted);
      }
      if (at.empty()) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recode, RecodeEverydayRuns, testing::ValuesIn(kEverydayRecodings),
                         [](const auto& param) { return std::string(param.param.name); });

// In threads: the bits and counts of one thread for every thread count, on arrays below a
// thread's share, of a few shares and of many pieces with a tail that is not a whole piece; in
// place as well, and with the same statuses for arrays that break the rules.
TEST(Recode, ThreadsGiveTheBitsAndCountsOfOne) {
  constexpr RecodeSpec kRecodings[] = {
      {ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32, ByteOrder::kLittle,
       Rounding::kTruncate},
      {ArrayFormat::kBinary32, ByteOrder::kLittle, ArrayFormat::kHfpShort, ByteOrder::kBig,
       Rounding::kNearest},
      {ArrayFormat::kHfpLong, ByteOrder::kBig, ArrayFormat::kBinary64, ByteOrder::kLittle,
       Rounding::kNearest},
      {ArrayFormat::kBinary64, ByteOrder::kLittle, ArrayFormat::kHfpShort, ByteOrder::kBig,
       Rounding::kTruncate},
      {ArrayFormat::kBinary32, ByteOrder::kLittle, ArrayFormat::kBinary32, ByteOrder::kBig,
       Rounding::kTruncate},
  };
  // The last one is three pieces on two threads, the third not whole.
  constexpr std::size_t kSourceBytes[] = {4004, 600 * 1024 + 8, 2 * 1024 * 1024 + 8 * 1001};
  for (const RecodeSpec& recoding : kRecodings) {
    for (const std::size_t bytes : kSourceBytes) {
      const std::vector<std::uint64_t> patterns =
          Patterns(recoding.from, bytes / ElementSize(recoding.from), 31);
      const std::vector<std::byte> in = EncodeElements(recoding.from, recoding.fromOrder, patterns);
      std::vector<std::byte> one(patterns.size() * ElementSize(recoding.to));
      RecodeCounts oneCounts;
      ASSERT_EQ(Recode(recoding, in, one, oneCounts), RecodeStatus::kDone);
      for (unsigned threads = 0; threads <= 8; ++threads) {
        SCOPED_TRACE(Describe(recoding) + ", " + std::to_string(patterns.size()) + " elements, " +
                     std::to_string(threads) + " threads");
        std::vector<std::byte> out(one.size());
        RecodeCounts counts;
        ASSERT_EQ(Recode(recoding, in, out, counts, threads), RecodeStatus::kDone);
        EXPECT_TRUE(out == one);
        EXPECT_EQ(CountsText(counts), CountsText(oneCounts));
        if (ElementSize(recoding.from) == ElementSize(recoding.to)) {
          std::vector<std::byte> at = in;
          RecodeCounts inPlace;
          ASSERT_EQ(Recode(recoding, at, at, inPlace, threads), RecodeStatus::kDone);
          EXPECT_TRUE(at == one);
          EXPECT_EQ(CountsText(inPlace), CountsText(oneCounts));
        }
      }
    }
  }
  std::vector<std::byte> bytes(2 * 1024 * 1024 + 4, std::byte{0x41});
  RecodeCounts counts;
  const RecodeSpec longToShort{ArrayFormat::kHfpLong, ByteOrder::kBig, ArrayFormat::kHfpShort,
                               ByteOrder::kBig, Rounding::kTruncate};
  EXPECT_EQ(Recode(longToShort, bytes, bytes, counts, 4), RecodeStatus::kPartialElement);
  const RecodeSpec shortToSingle{ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32,
                                 ByteOrder::kBig, Rounding::kTruncate};
  const std::span<std::byte> all(bytes);
  EXPECT_EQ(Recode(shortToSingle, all.first(all.size() - 4), all.subspan(4), counts, 4),
            RecodeStatus::kOverlap);
  EXPECT_EQ(Recode(shortToSingle, all.first(1024 * 1024), all.first(1024), counts, 4),
            RecodeStatus::kOutputTooSmall);
  EXPECT_EQ(bytes, std::vector<std::byte>(bytes.size(), std::byte{0x41}));
  EXPECT_EQ(CountsText(counts), CountsText(RecodeCounts{}));
}

// A larger output than the elements need: the elements go to its start, the rest stays.
TEST(Recode, LargerOutputKeepsTheRest) {
  const std::vector<std::uint64_t> patterns{0x41100000, 0xC276A000};
  const std::vector<std::byte> in =
      EncodeElements(ArrayFormat::kHfpShort, ByteOrder::kBig, patterns);
  std::vector<std::byte> out(3 * 8, std::byte{0x5A});
  RecodeCounts counts;
  EXPECT_EQ(Recode({ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary64,
                    ByteOrder::kLittle, Rounding::kNearest},
                   in, out, counts),
            RecodeStatus::kDone);
  const std::vector<std::uint64_t> got =
      DecodeElements(ArrayFormat::kBinary64, ByteOrder::kLittle, out);
  EXPECT_EQ(ElementHex(ArrayFormat::kBinary64, got[0]), "0x3FF0000000000000");
  EXPECT_EQ(ElementHex(ArrayFormat::kBinary64, got[1]), "0xC05DA80000000000");
  EXPECT_EQ(ElementHex(ArrayFormat::kBinary64, got[2]), "0x5A5A5A5A5A5A5A5A");
  EXPECT_EQ(counts.elements, 2u);
}

// A part of an element, too little room for the output, or arrays that overlap are the caller's
// fault: Recode says which and touches neither the output nor the counts.
TEST(Recode, WrongSizesAreRefused) {
  std::vector<std::byte> in(12, std::byte{0x41});
  std::vector<std::byte> out(16, std::byte{0x5A});
  RecodeCounts counts;
  const RecodeSpec longToShort{ArrayFormat::kHfpLong, ByteOrder::kBig, ArrayFormat::kHfpShort,
                               ByteOrder::kBig, Rounding::kTruncate};
  EXPECT_EQ(Recode(longToShort, in, out, counts), RecodeStatus::kPartialElement);
  EXPECT_EQ(Recode(longToShort, in, out), RecodeStatus::kPartialElement);
  const RecodeSpec shortToLong{ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kHfpLong,
                               ByteOrder::kBig, Rounding::kTruncate};
  EXPECT_EQ(Recode(shortToLong, in, out, counts), RecodeStatus::kOutputTooSmall);
  EXPECT_EQ(Recode(shortToLong, in, out), RecodeStatus::kOutputTooSmall);
  // In place means the same bytes: arrays that overlap otherwise would be read after written.
  const RecodeSpec shortToSingle{ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32,
                                 ByteOrder::kBig, Rounding::kTruncate};
  EXPECT_EQ(Recode(shortToSingle, std::span(out).first(8), std::span(out).subspan(4, 8), counts),
            RecodeStatus::kOverlap);
  EXPECT_EQ(Recode(shortToSingle, std::span(out).first(8), std::span(out).subspan(4, 8)),
            RecodeStatus::kOverlap);
  EXPECT_EQ(out, std::vector<std::byte>(16, std::byte{0x5A}));
  EXPECT_EQ(CountsText(counts), CountsText(RecodeCounts{}));
  EXPECT_STRNE(StatusText(RecodeStatus::kPartialElement), StatusText(RecodeStatus::kOverlap));
}

}  // namespace

}  // namespace kelvarin
