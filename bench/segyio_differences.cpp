// segyio_differences: every System/360 short pattern converted to binary32 by Debian's segyio
// (segy_to_native) and by Recode, the differences sorted into classes, and Recode's result
// checked against the reference model.
#include <segyio/segy.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <kelvarin/recode.h>
#include "reference_recode.h"

using namespace kelvarin;

namespace {

// Held in 64 bits because 2^32 itself does not fit in 32: a 32-bit bound would wrap to 0.
constexpr std::uint64_t kPatterns = UINT64_C(1) << 32;
// Must divide kPatterns exactly, as CheckChunk always handles a full chunk. Here there are 65536
// chunks, the last starting at 0xFFFF0000.
constexpr std::uint64_t kChunk = 1 << 16;
constexpr std::size_t kExamples = 3;

enum class Kind { kZero, kSubnormal, kNormal, kInfinity, kNaN };

// Sorts a binary32 pattern by its exponent and fraction fields. The sign is ignored, so 0x80000000
// is a zero just as 0 is; 0x7F800000 is an infinity and 0x00000001 a subnormal.
Kind KindOf(std::uint32_t p) {
  const std::uint32_t e = p >> 23 & 0xFF;
  const std::uint32_t f = p & 0x7FFFFF;
  if (e == 0xFF) return f == 0 ? Kind::kInfinity : Kind::kNaN;
  if (e == 0) return f == 0 ? Kind::kZero : Kind::kSubnormal;
  return Kind::kNormal;
}

// Unnormalized means that the first of the six hexadecimal fraction digits is 0 while the fraction
// is not: 0x41010000 is, 0x41100000 is not. A zero fraction does not count, whatever its
// characteristic.
bool Unnormalized(std::uint32_t pattern) {
  const std::uint32_t fraction = pattern & 0xFFFFFF;
  return fraction != 0 && fraction < 0x100000;
}

// The classes of a pattern by what the two results are.
enum Class {
  // The enumerators index the tallies and kClassNames, and the list of examples skips this one by
  // starting at 1, so it has to stay first and kClasses last.
  kSame,
  kNormalUnnormalized,  // both finite normal, different bits, the input unnormalized
  kNormalNormalized,    // both finite normal, different bits, the input normalized
  kNaNForInfinity,      // segyio NaN, Kelvarin an infinity: the value overflows binary32
  kNaNForNumber,        // segyio NaN, Kelvarin a number or zero
  kZeroForSubnormal,    // segyio zero, Kelvarin a subnormal: the value is below 2^-126
  kSubnormals,          // both subnormal, different bits
  kPlusZeroForMinus,    // segyio +0, Kelvarin -0: a negative value that rounds to zero
  kMinusZeroForPlus,    // segyio -0, Kelvarin +0: a System/360 zero with the sign bit set
  kNormalForTiny,       // segyio a normal number, Kelvarin a subnormal or zero
  // Takes what no test in ClassOf matches, such as a segyio infinity where the bits differ, or a
  // segyio zero against a normal number.
  kOther,
  kClasses
};

// Entries follow the order of Class. A new class needs its name at the same position; with too few
// names the last entries would be null pointers handed to printf.
const char* const kClassNames[kClasses] = {
    "same bits",
    "both normal, other bits; input unnormalized",
    "both normal, other bits; input normalized",
    "segyio NaN, Kelvarin an infinity (the value overflows binary32)",
    "segyio NaN, Kelvarin a number or zero",
    "segyio zero, Kelvarin a subnormal (the value lies below 2^-126)",
    "both subnormal, other bits",
    "segyio +0, Kelvarin -0 (a negative value that rounds to zero)",
    "segyio -0, Kelvarin +0 (a zero with the sign bit set)",
    "segyio normal, Kelvarin a subnormal or zero",
    "other differences",
};

// The order of the tests matters: equal bits leave first, so each later test may take it that the
// two results differ.
Class ClassOf(std::uint32_t input, std::uint32_t segyio, std::uint32_t kelvarin) {
  if (segyio == kelvarin) return kSame;
  const Kind s = KindOf(segyio);
  const Kind k = KindOf(kelvarin);
  if (s == Kind::kNormal && k == Kind::kNormal) {
    return Unnormalized(input) ? kNormalUnnormalized : kNormalNormalized;
  }
  if (s == Kind::kNaN) return k == Kind::kInfinity ? kNaNForInfinity : kNaNForNumber;
  if (s == Kind::kZero && k == Kind::kSubnormal) return kZeroForSubnormal;
  if (s == Kind::kSubnormal && k == Kind::kSubnormal) return kSubnormals;
  if (s == Kind::kZero && k == Kind::kZero) {
    // Two zeros with different bits can differ only in sign, so Kelvarin's sign bit alone tells
    // which way round they are: 0x80000000 means segyio gave +0.
    return (kelvarin >> 31) != 0 ? kPlusZeroForMinus : kMinusZeroForPlus;
  }
  if (s == Kind::kNormal && (k == Kind::kSubnormal || k == Kind::kZero)) return kNormalForTiny;
  return kOther;
}

// Each thread fills a tally of its own without locking, and the tallies are added up at the end.
// The counts in unnormalizedInputs are a subset of those in counts.
struct Tally {
  std::uint64_t counts[kClasses] = {};
  std::uint64_t unnormalizedInputs[kClasses] = {};
  std::uint64_t modelMismatches = 0;
  std::vector<std::uint32_t> examples[kClasses];
  std::vector<std::uint32_t> modelExamples;

  // Examples are joined without applying the limit again, so a total can hold up to kExamples per
  // class from every thread. The caller must hold the lock.
  void Add(const Tally& other) {
    for (int c = 0; c < kClasses; ++c) {
      counts[c] += other.counts[c];
      unnormalizedInputs[c] += other.unnormalizedInputs[c];
      examples[c].insert(examples[c].end(), other.examples[c].begin(), other.examples[c].end());
    }
    modelMismatches += other.modelMismatches;
    modelExamples.insert(modelExamples.end(), other.modelExamples.begin(),
                         other.modelExamples.end());
  }
};

// Needs begin to be a multiple of kChunk below kPatterns; then begin + i stays within 32 bits and
// the narrowing loses nothing.
void CheckChunk(std::uint64_t begin, Tally& t) {
  std::vector<std::uint32_t> inputs(kChunk);
  std::vector<std::byte> big(kChunk * 4);
  for (std::uint64_t i = 0; i < kChunk; ++i) {
    inputs[i] = static_cast<std::uint32_t>(begin + i);
    for (std::uint64_t j = 0; j < 4; ++j)
      big[i * 4 + j] = static_cast<std::byte>(inputs[i] >> (24 - 8 * j));
  }
  // segy_to_native converts in place, so it gets a copy and the big-endian source stays intact for
  // Recode.
  std::vector<std::byte> viaSegyio = big;
  segy_to_native(SEGY_IBM_FLOAT_4_BYTE, static_cast<long long>(kChunk), viaSegyio.data());
  std::vector<std::byte> viaKelvarin(big.size());
  RecodeCounts counts;
  // Asking for the processor's own order lets the results be copied straight into integers below
  // and compared as patterns.
  const ByteOrder native =
      std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;
  (void)Recode({ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32, native,
                Rounding::kTruncate},
               big, viaKelvarin, counts);
  for (std::uint64_t i = 0; i < kChunk; ++i) {
    std::uint32_t s = 0;
    std::uint32_t k = 0;
    std::memcpy(&s, &viaSegyio[i * 4], 4);
    std::memcpy(&k, &viaKelvarin[i * 4], 4);
    const Class c = ClassOf(inputs[i], s, k);
    ++t.counts[c];
    t.unnormalizedInputs[c] += Unnormalized(inputs[i]);
    // A thread receives its chunks in ascending order, so it keeps its smallest patterns of each
    // class. The smallest of all are therefore among the merged ones, however many threads ran.
    if (t.examples[c].size() < kExamples) t.examples[c].push_back(inputs[i]);
    const std::uint64_t model =
        reference::RecodeElement(ArrayFormat::kHfpShort, ArrayFormat::kBinary32,
                                 Rounding::kTruncate, inputs[i])
            .pattern;
    // Compares all the bits, so even a zero of the wrong sign counts as a mismatch. This check
    // does not depend on what segyio returned.
    if (model != k) {
      ++t.modelMismatches;
      if (t.modelExamples.size() < kExamples) t.modelExamples.push_back(inputs[i]);
    }
  }
}

// One pattern through Recode, from its big-endian bytes.
std::uint32_t Kelvarin(std::uint32_t input) {
  const std::byte bytes[4] = {static_cast<std::byte>(input >> 24),
                              static_cast<std::byte>(input >> 16),
                              static_cast<std::byte>(input >> 8), static_cast<std::byte>(input)};
  std::uint32_t k = 0;
  RecodeCounts counts;
  (void)Recode({ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32,
                std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle,
                Rounding::kTruncate},
               bytes, std::as_writable_bytes(std::span(&k, 1)), counts);
  return k;
}

std::uint32_t Segyio(std::uint32_t input) {
  unsigned char bytes[4] = {
      static_cast<unsigned char>(input >> 24), static_cast<unsigned char>(input >> 16),
      static_cast<unsigned char>(input >> 8), static_cast<unsigned char>(input)};
  segy_to_native(SEGY_IBM_FLOAT_4_BYTE, 1, bytes);
  std::uint32_t s = 0;
  std::memcpy(&s, bytes, 4);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads =
      argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
  std::atomic<std::uint64_t> next{0};
  Tally total;
  std::mutex lock;
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0, and atoi gives 0 for text that is not a number; either way
  // one worker still runs.
  for (unsigned n = 0; n < std::max(1u, threads); ++n) {
    pool.emplace_back([&] {
      Tally t;
      for (;;) {
        // The atomic add hands each chunk to exactly one thread, and faster threads simply take
        // more. The counter ends past kPatterns by one chunk per thread, which 64 bits hold
        // easily.
        const std::uint64_t begin = next.fetch_add(kChunk);
        if (begin >= kPatterns) break;
        CheckChunk(begin, t);
      }
      std::lock_guard<std::mutex> hold(lock);
      total.Add(t);
    });
  }
  // Once all threads are joined, total is complete and can be read without the lock.
  for (auto& t : pool) t.join();

  std::printf("All %" PRIu64 " System/360 short patterns (big-endian) to binary32:\n", kPatterns);
  std::printf("%-64s %14s %14s\n", "class", "patterns", "unnormalized");
  for (int c = 0; c < kClasses; ++c) {
    std::printf("%-64s %14" PRIu64 " %14" PRIu64 "\n", kClassNames[c], total.counts[c],
                total.unnormalizedInputs[c]);
  }
  for (int c = 1; c < kClasses; ++c) {
    if (total.examples[c].empty()) continue;
    // Merging follows the order in which threads finish; sorting makes the examples printed below
    // the same from run to run.
    std::sort(total.examples[c].begin(), total.examples[c].end());
    std::printf("%s, for example:\n", kClassNames[c]);
    for (std::size_t i = 0; i < std::min(kExamples, total.examples[c].size()); ++i) {
      const std::uint32_t input = total.examples[c][i];
      std::printf("  0x%08" PRIX32 ": segyio 0x%08" PRIX32 ", Kelvarin 0x%08" PRIX32 "\n", input,
                  Segyio(input), Kelvarin(input));
    }
  }
  std::printf("Kelvarin against the reference model: %" PRIu64 " of %" PRIu64 " differ\n",
              total.modelMismatches, kPatterns);
  for (const std::uint32_t input : total.modelExamples) {
    std::printf("  0x%08" PRIX32 "\n", input);
  }
  // Only a mismatch with the reference model fails the run; differences from segyio are the
  // report's subject and leave the status at 0.
  return total.modelMismatches == 0 ? 0 : 1;
}
