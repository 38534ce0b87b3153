// verify's sweeps of Recode: the generic path and each kernel against the reference model, and
// each kernel against the generic path.
#include "recode_sweeps.h"

#include <algorithm>
#include <string>

#include "patterns/patterns.h"
#include "recode_counts_text.h"
#include "recode_elements.h"
#include "recode_loops.h"
#include "reference_recode.h"

namespace kelvarin {

namespace verify {

namespace {

using enum ArrayFormat;

bool Wide(ArrayFormat format) {
  return ElementSize(format) == 8;
}

// The items of a pair of 32-bit formats are patterns; of the others, edges, then random ones.
bool Exhaustive(const RecodeSweep& sweep) {
  return !Wide(sweep.from) && !Wide(sweep.to);
}

using patterns::Edges;
using patterns::RandomPattern;

// The generic path first, then the kernels' loops: each against the model, and the kernels also
// against the generic path, which they override.
const std::vector<NamedRecoder> kLoops = LoopRecoders();
static_assert(kAllRecodeLoops[0] == RecodeLoops::kGeneric);
// And every loop with no counts, against the model.
const std::vector<NamedUncountedRecoder> kUncountedLoops = UncountedRecoders();

// Normal numbers of a moderate magnitude, which real data holds: binary64 within the System/360
// range, System/360 long with a characteristic and a first digit that are not 0.
bool EverydayLike(ArrayFormat format, std::uint64_t p) {
  if (format == kBinary64) {
    const std::uint64_t field = p >> 52 & 0x7FF;
    return field >= 767 && field < 1275;
  }
  return format == kHfpLong && (p >> 56 & 0x7F) != 0 && (p >> 52 & 0xF) != 0;
}

// Checks one chunk of patterns, items[i] the item of patterns[i], in both roundings, in the byte
// orders the chunk's first item picks.
std::uint64_t CheckChunk(const RecodeSweep& sweep, std::uint64_t begin,
                         const std::vector<std::uint64_t>& items,
                         const std::vector<std::uint64_t>& patterns, Mismatches& mismatches) {
  const std::uint64_t chunk = begin / kChunk;
  const ByteOrder fromOrder = (chunk & 1) != 0 ? ByteOrder::kBig : ByteOrder::kLittle;
  const ByteOrder toOrder = (chunk & 2) != 0 ? ByteOrder::kBig : ByteOrder::kLittle;
  const std::vector<std::byte> in = EncodeElements(sweep.from, fromOrder, patterns);
  std::vector<std::byte> out(patterns.size() * ElementSize(sweep.to));
  std::uint64_t bad = 0;
  for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
    const RecodeSpec recoding{sweep.from, fromOrder, sweep.to, toOrder, rounding};
    const char* mode = RoundingName(rounding);
    std::vector<std::vector<std::uint64_t>> got(kLoops.size());
    std::vector<RecodeCounts> counts(kLoops.size());
    for (std::size_t l = 0; l < kLoops.size(); ++l) {
      kLoops[l].recode(recoding, in, out, counts[l]);
      got[l] = DecodeElements(sweep.to, toOrder, out);
    }
    std::vector<std::vector<std::uint64_t>> uncounted(kUncountedLoops.size());
    for (std::size_t l = 0; l < kUncountedLoops.size(); ++l) {
      kUncountedLoops[l].recode(recoding, in, out);
      uncounted[l] = DecodeElements(sweep.to, toOrder, out);
    }
    RecodeCounts want;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      const std::uint64_t p = patterns[i];
      const reference::Recoded r = reference::RecodeElement(sweep.from, sweep.to, rounding, p);
      reference::AddTo(r.kinds, want);
      // Words only for a mismatch: building them for every element would cost more than the
      // checks.
      auto what = [&] {
        return ElementHex(sweep.from, p) + " (" + OrderName(fromOrder) + ") to " +
               OrderName(toOrder) + ", " + mode + ": ";
      };
      for (std::size_t l = 0; l < kLoops.size(); ++l) {
        if (got[l][i] == r.pattern) continue;
        ++bad;
        mismatches.Add(items[i], what() + kLoops[l].name + " gives " +
                                     ElementHex(sweep.to, got[l][i]) + ", the model " +
                                     ElementHex(sweep.to, r.pattern));
      }
      for (std::size_t l = 0; l < kUncountedLoops.size(); ++l) {
        if (uncounted[l][i] == r.pattern) continue;
        ++bad;
        mismatches.Add(items[i], what() + kUncountedLoops[l].name + " gives " +
                                     ElementHex(sweep.to, uncounted[l][i]) + ", the model " +
                                     ElementHex(sweep.to, r.pattern));
      }
      for (std::size_t l = 1; l < kLoops.size(); ++l) {
        if (got[l][i] == got[0][i]) continue;
        ++bad;
        mismatches.Add(items[i], what() + kLoops[l].name + " give " +
                                     ElementHex(sweep.to, got[l][i]) + ", " + kLoops[0].name + " " +
                                     ElementHex(sweep.to, got[0][i]));
      }
      if (rounding == Rounding::kTruncate) {
        const std::uint64_t working = WorkingValueRecode(sweep.from, sweep.to, p);
        if (working != r.pattern) {
          ++bad;
          mismatches.Add(items[i], what() + "CExtReal gives " + ElementHex(sweep.to, working) +
                                       ", the model " + ElementHex(sweep.to, r.pattern));
        }
      }
    }
    for (std::size_t l = 1; l < kLoops.size(); ++l) {
      if (CountsText(counts[l]) == CountsText(counts[0])) continue;
      ++bad;
      mismatches.Add(begin, std::string("chunk from item ") + std::to_string(begin) + ", " +
                                OrderName(fromOrder) + " to " + OrderName(toOrder) + ", " + mode +
                                ": " + kLoops[l].name + " count " + CountsText(counts[l]) + "; " +
                                kLoops[0].name + " " + CountsText(counts[0]));
    }
    for (std::size_t l = 0; l < kLoops.size(); ++l) {
      if (CountsText(counts[l]) == CountsText(want)) continue;
      ++bad;
      mismatches.Add(begin, std::string("chunk from item ") + std::to_string(begin) + ", " +
                                OrderName(fromOrder) + " to " + OrderName(toOrder) + ", " + mode +
                                ": " + kLoops[l].name + " counts " + CountsText(counts[l]) +
                                "; the model " + CountsText(want));
    }
  }
  return bad;
}

}  // namespace

const std::vector<RecodeSweep>& RecodeSweeps() {
  static const std::vector<RecodeSweep> kSweeps{
      {"short-single", kHfpShort, kBinary32},  {"single-short", kBinary32, kHfpShort},
      {"double-single", kBinary64, kBinary32}, {"double-long", kBinary64, kHfpLong},
      {"double-short", kBinary64, kHfpShort},  {"single-double", kBinary32, kBinary64},
      {"single-long", kBinary32, kHfpLong},    {"long-double", kHfpLong, kBinary64},
      {"long-single", kHfpLong, kBinary32},    {"long-short", kHfpLong, kHfpShort},
      {"short-double", kHfpShort, kBinary64},  {"short-long", kHfpShort, kHfpLong},
  };
  return kSweeps;
}

std::uint64_t RecodeSweepItems(const RecodeSweep& sweep, std::uint64_t stride,
                               std::uint64_t count) {
  if (Exhaustive(sweep)) return ((UINT64_C(1) << 32) + stride - 1) / stride;
  return Edges(sweep.from).size() + count;
}

SweepResult RunRecodeSweep(const RecodeSweep& sweep, std::uint64_t stride, std::uint64_t count,
                           std::uint64_t seed, unsigned threads, Progress& progress) {
  const std::vector<std::uint64_t>& edges = Edges(sweep.from);
  const std::uint64_t stream = 10 + static_cast<std::uint64_t>(&sweep - RecodeSweeps().data());
  auto pattern = [&](std::uint64_t item) -> std::uint64_t {
    if (Exhaustive(sweep)) return (item * stride) & 0xFFFFFFFF;
    if (item < edges.size()) return edges[item];
    ItemRandom rng(seed, stream, item);
    return RandomPattern(sweep.from, rng);
  };
  return RunSweep(sweep.name, RecodeSweepItems(sweep, stride, count), threads, progress,
                  [&](std::uint64_t begin, std::uint64_t end, Mismatches& mismatches) {
                    std::vector<std::uint64_t> items;
                    std::vector<std::uint64_t> patterns;
                    for (std::uint64_t item = begin; item < end; ++item) items.push_back(item);
                    // Random patterns rarely make a run of everyday numbers alone, for which the
                    // loops may take a shorter way: gathered at the chunk's start, most of them
                    // make whole runs.
                    if (!Exhaustive(sweep)) {
                      std::stable_partition(items.begin(), items.end(), [&](std::uint64_t item) {
                        return EverydayLike(sweep.from, pattern(item));
                      });
                    }
                    for (const std::uint64_t item : items) patterns.push_back(pattern(item));
                    return CheckChunk(sweep, begin, items, patterns, mismatches);
                  });
}

}  // namespace verify

}  // namespace kelvarin
