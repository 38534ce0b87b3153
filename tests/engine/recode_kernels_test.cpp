// The kernels of the formats beyond the dialog's four, on each set of loops this processor runs,
// against the reference model: the bytes of every element and the counts, both roundings, both
// byte orders of each side, on edges and random patterns, and in lengths that leave a tail after
// the vector loops' lanes; and the bytes of the same loops without counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "model_bytes.h"
#include "patterns/patterns.h"
#include "recode_counts_text.h"
#include "recode_loops.h"
#include "reference_recode.h"

namespace kelvarin {

namespace {

using patterns::Image;
using enum ArrayFormat;

const reference::Definition& DefinitionOf(ArrayFormat format) {
  return reference::kDefinitions[static_cast<std::size_t>(format)];
}

std::string Hex(Image x) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(x));
  return text;
}

struct Pair {
  ArrayFormat from;
  ArrayFormat to;
};

constexpr Pair kPairs[] = {{kBinary16, kBinary32}, {kBinary32, kBinary16}, {kBfloat16, kBinary32},
                           {kBinary32, kBfloat16}, {kVaxF, kBinary32},     {kBinary32, kVaxF},
                           {kVaxG, kBinary64},     {kBinary64, kVaxG}};

// The edges and random patterns of the source; a 16-bit source every pattern. A binary source of
// a narrower target takes every pattern of the target widened, with its neighbours and the ties
// between them, where the roundings part.
std::vector<Image> Patterns(Pair pair) {
  std::vector<Image> patterns = patterns::EdgeImages(pair.from);
  if (ElementSize(pair.from) == 2) {
    for (Image p = 0; p < 0x10000; ++p) patterns.push_back(p);
  }
  if (ElementSize(pair.to) == 2) {
    const reference::Definition& narrow = DefinitionOf(pair.to);
    const reference::Definition& wide = DefinitionOf(pair.from);
    const Image half = Image{1} << (wide.fractionBits - narrow.fractionBits - 1);
    for (Image p = 0; p < 0x10000; p += 7) {
      const Image x = reference::RecodeAny(narrow, wide, Rounding::kNearest, false, p).pattern;
      for (const Image near : {x - 1, x, x + 1, x + half - 1, x + half, x + half + 1}) {
        patterns.push_back(near & 0xFFFFFFFF);
      }
    }
  }
  for (std::uint64_t i = 0; i < 3001; ++i) {
    ItemRandom rng(22, static_cast<std::uint64_t>(pair.from), i);
    patterns.push_back(patterns::RandomImage(pair.from, rng));
  }
  return patterns;
}

TEST(RecodeKernels, EachLoopAsTheModel) {
  const std::vector<NamedRecoder> loops = LoopRecoders();
  const std::vector<NamedUncountedRecoder> uncounted = UncountedRecoders();
  for (const Pair pair : kPairs) {
    const reference::Definition& from = DefinitionOf(pair.from);
    const reference::Definition& to = DefinitionOf(pair.to);
    const std::vector<Image> in = Patterns(pair);
    for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
      RecodeCounts want;
      std::vector<Image> wantImages(in.size());
      for (std::size_t i = 0; i < in.size(); ++i) {
        const reference::RecodedAny r = reference::RecodeAny(from, to, rounding, false, in[i]);
        reference::AddTo(r.kinds, want);
        wantImages[i] = r.pattern;
      }
      for (const ByteOrder fromOrder : {ByteOrder::kLittle, ByteOrder::kBig}) {
        for (const ByteOrder toOrder : {ByteOrder::kLittle, ByteOrder::kBig}) {
          const RecodeSpec recoding{pair.from, fromOrder, pair.to, toOrder, rounding};
          const std::vector<std::byte> bytes = ModelBytes(from, fromOrder, in);
          const std::vector<std::byte> wantBytes = ModelBytes(to, toOrder, wantImages);
          for (const NamedRecoder& r : loops) {
            // The whole, and a length of a few runs less one element: the loops' tails.
            for (const std::size_t elements : {in.size(), std::size_t{3 * 240 + 7}}) {
              const std::string what = r.name + ", " + from.name + " " + OrderName(fromOrder) +
                                       " to " + to.name + " " + OrderName(toOrder) + ", " +
                                       RoundingName(rounding) + ", " + std::to_string(elements) +
                                       " elements";
              std::vector<std::byte> out(elements * ElementSize(pair.to));
              RecodeCounts counts;
              ASSERT_EQ(
                  r.recode(recoding, std::span(bytes).first(elements * ElementSize(pair.from)), out,
                           counts),
                  RecodeStatus::kDone)
                  << what;
              for (std::size_t i = 0; i < elements; ++i) {
                const std::size_t at = i * ElementSize(pair.to);
                const Image got = reference::PatternFromBytes(
                    to, toOrder == ByteOrder::kBig,
                    reinterpret_cast<const std::uint8_t*>(out.data()) + at);
                ASSERT_EQ(Hex(got), Hex(wantImages[i])) << what << ", from " << Hex(in[i]);
                ASSERT_TRUE(
                    std::equal(out.begin() + static_cast<std::ptrdiff_t>(at),
                               out.begin() + static_cast<std::ptrdiff_t>(at + ElementSize(pair.to)),
                               wantBytes.begin() + static_cast<std::ptrdiff_t>(at)))
                    << what << ", from " << Hex(in[i]);
              }
              if (elements == in.size()) {
                ASSERT_EQ(CountsText(counts), CountsText(want)) << what;
              }
            }
          }
          // Without counts, the loops work out no flags: the same bytes all the same.
          for (const NamedUncountedRecoder& r : uncounted) {
            for (const std::size_t elements : {in.size(), std::size_t{3 * 240 + 7}}) {
              std::vector<std::byte> out(elements * ElementSize(pair.to));
              ASSERT_EQ(r.recode(recoding,
                                 std::span(bytes).first(elements * ElementSize(pair.from)), out),
                        RecodeStatus::kDone);
              const auto first = wantBytes.begin();
              const auto wrong = std::mismatch(out.begin(), out.end(), first).first;
              ASSERT_TRUE(wrong == out.end())
                  << r.name << ", " << from.name << " " << OrderName(fromOrder) << " to " << to.name
                  << " " << OrderName(toOrder) << ", " << RoundingName(rounding) << ", from "
                  << Hex(in[static_cast<std::size_t>(wrong - out.begin()) / ElementSize(pair.to)]);
            }
          }
        }
      }
    }
  }
}

// Outputs of some MiB, which the widening and VAX loops write around the caches from an aligned
// address on: the source's patterns again and again, the output an element off a vector's
// alignment.
TEST(RecodeKernels, LargeOutputs) {
  constexpr std::size_t kOutputBytes = std::size_t{5} << 20;
  const std::vector<NamedRecoder> loops = LoopRecoders(false);
  for (const Pair pair :
       {Pair{kBinary16, kBinary32}, Pair{kBfloat16, kBinary32}, Pair{kVaxF, kBinary32},
        Pair{kBinary32, kVaxF}, Pair{kVaxG, kBinary64}, Pair{kBinary64, kVaxG}}) {
    const std::size_t kOffset = ElementSize(pair.to);
    const reference::Definition& from = DefinitionOf(pair.from);
    const reference::Definition& to = DefinitionOf(pair.to);
    const std::vector<Image> in = Patterns(pair);
    const std::size_t copies =
        std::max<std::size_t>(16, kOutputBytes / (in.size() * ElementSize(pair.to)) + 1);
    RecodeCounts want;
    std::vector<Image> wantImages(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      const reference::RecodedAny r =
          reference::RecodeAny(from, to, Rounding::kNearest, false, in[i]);
      for (std::size_t c = 0; c < copies; ++c) reference::AddTo(r.kinds, want);
      wantImages[i] = r.pattern;
    }
    const ByteOrder order = ByteOrder::kLittle;
    const RecodeSpec recoding{pair.from, order, pair.to, order, Rounding::kNearest};
    std::vector<std::byte> bytes;
    std::vector<std::byte> wantBytes;
    const std::vector<std::byte> copy = ModelBytes(from, order, in);
    const std::vector<std::byte> wantCopy = ModelBytes(to, order, wantImages);
    for (std::size_t c = 0; c < copies; ++c) {
      bytes.insert(bytes.end(), copy.begin(), copy.end());
      wantBytes.insert(wantBytes.end(), wantCopy.begin(), wantCopy.end());
    }
    for (const NamedRecoder& r : loops) {
      std::vector<std::byte> out(wantBytes.size() + kOffset);
      const std::span<std::byte> target = std::span(out).subspan(kOffset);
      RecodeCounts counts;
      ASSERT_EQ(r.recode(recoding, bytes, target, counts), RecodeStatus::kDone);
      const auto wrong = std::mismatch(target.begin(), target.end(), wantBytes.begin()).first;
      ASSERT_TRUE(wrong == target.end())
          << r.name << ", " << from.name << ", byte " << (wrong - target.begin());
      ASSERT_EQ(CountsText(counts), CountsText(want)) << r.name << ", " << from.name;
    }
  }
}

// Which recodings each set of loops takes through code of its own, which the sweeps check beside
// the generic path: a kernel's pair in either rounding, unless saturation reaches a target with
// infinities; a pair without a kernel never; the generic loops never.
TEST(RecodeKernels, RecodesOnKernel) {
  struct Case {
    ArrayFormat from;
    ArrayFormat to;
    Rounding rounding;
    bool saturate;
    bool kernel;
  };
  const Case cases[] = {
      {kVaxF, kBinary32, Rounding::kNearest, false, true},
      {kVaxF, kBinary32, Rounding::kTruncate, false, true},
      {kVaxF, kBinary32, Rounding::kNearest, true, false},
      {kBinary32, kVaxF, Rounding::kNearest, true, true},
      {kBinary16, kBinary32, Rounding::kTruncate, false, true},
      {kVaxF, kBinary64, Rounding::kNearest, false, false},
      {kHfpShort, kVaxF, Rounding::kTruncate, false, false},
      {kBinary128, kVaxH, Rounding::kNearest, false, false},
      {kVaxF, kVaxF, Rounding::kNearest, false, true},
  };
  for (const Case& c : cases) {
    for (const RecodeLoops loops : kAllRecodeLoops) {
      const RecodeSpec recoding{c.from,          ByteOrder::kLittle, c.to,
                                ByteOrder::kBig, c.rounding,         c.saturate};
      const bool want = c.kernel && loops != RecodeLoops::kGeneric && LoopsRun(loops);
      EXPECT_EQ(RecodesOnKernel(loops, recoding), want)
          << FormatName(c.from) << " to " << FormatName(c.to) << ", " << RoundingName(c.rounding)
          << (c.saturate ? ", saturate" : "") << ", the " << LoopsName(loops) << " loops";
    }
  }
}

}  // namespace

}  // namespace kelvarin
