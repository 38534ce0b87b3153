// Recode beside Debian's segyio, the library that seismic users convert System/360 short with:
// hfp-short big-endian to binary32 (segy_to_native) and back (segy_from_native), on chunks of
// the size kelvarin-cli recodes and on arrays beyond the caches, of everyday values and of
// uniformly random patterns.
#include <benchmark/benchmark.h>
#include <segyio/segy.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "recode.h"

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kArrayBytes = std::size_t{64} << 20;

enum class Values { kEveryday, kRandom };

// Everyday values: System/360 short patterns of magnitudes from 2^-64 to 2^64, normalized, as a
// trace holds them; or any 32-bit patterns.
std::vector<std::uint32_t> ShortPatterns(std::size_t count, Values values) {
  std::mt19937 rng(1960);
  std::vector<std::uint32_t> patterns(count);
  for (auto& p : patterns) {
    const auto bits = static_cast<std::uint32_t>(rng());
    if (values == Values::kRandom) {
      p = bits;
    } else {
      const std::uint32_t characteristic = 64 - 16 + bits % 33;
      p = (bits & 0x80000000) | characteristic << 24 | 0x00100000 | (bits >> 7 & 0x000FFFFF);
    }
  }
  return patterns;
}

// binary32 values of the same magnitudes, or any 32-bit patterns.
std::vector<std::uint32_t> SinglePatterns(std::size_t count, Values values) {
  std::mt19937 rng(754);
  std::vector<std::uint32_t> patterns(count);
  for (auto& p : patterns) {
    const auto bits = static_cast<std::uint32_t>(rng());
    p = values == Values::kRandom ? bits : (bits & 0x807FFFFF) | (127 - 64 + bits % 129) << 23;
  }
  return patterns;
}

// The patterns as bytes: big-endian for System/360, the processor's order for binary32.
std::vector<std::byte> Bytes(const std::vector<std::uint32_t>& patterns, bool bigEndian) {
  std::vector<std::byte> bytes(patterns.size() * 4);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const std::uint32_t p = bigEndian && std::endian::native == std::endian::little
                                ? __builtin_bswap32(patterns[i])
                                : patterns[i];
    std::memcpy(&bytes[i * 4], &p, 4);
  }
  return bytes;
}

constexpr ByteOrder kNative =
    std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;
constexpr RecodeSpec kToSingle{ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32,
                               kNative, Rounding::kTruncate};
constexpr RecodeSpec kToShort{ArrayFormat::kBinary32, kNative, ArrayFormat::kHfpShort,
                              ByteOrder::kBig, Rounding::kTruncate};

enum class Run {
  kKelvarin,        // Recode into a separate array
  kKelvarinCopied,  // a copy of the source, then Recode in place
  kSegyio,          // a copy of the source, then segyio in place
};

void Convert(benchmark::State& state, bool toSingle, std::size_t bytes, Values values, Run run) {
  const std::size_t count = bytes / 4;
  const std::vector<std::byte> in = toSingle ? Bytes(ShortPatterns(count, values), true)
                                             : Bytes(SinglePatterns(count, values), false);
  std::vector<std::byte> out(in.size());
  RecodeCounts counts;
  const RecodeSpec& recoding = toSingle ? kToSingle : kToShort;
  for (auto _ : state) {
    switch (run) {
      case Run::kKelvarin:
        Recode(recoding, in, out, counts);
        break;
      case Run::kKelvarinCopied:
        std::memcpy(out.data(), in.data(), in.size());
        Recode(recoding, out, out, counts);
        break;
      case Run::kSegyio:
        std::memcpy(out.data(), in.data(), in.size());
        if (toSingle) {
          segy_to_native(SEGY_IBM_FLOAT_4_BYTE, static_cast<long long>(count), out.data());
        } else {
          segy_from_native(SEGY_IBM_FLOAT_4_BYTE, static_cast<long long>(count), out.data());
        }
        break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void Memcpy(benchmark::State& state, std::size_t bytes) {
  const std::vector<std::byte> in(bytes, std::byte{1});
  std::vector<std::byte> out(bytes);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

const bool kRegistered = [] {
  for (const std::size_t bytes : {kChunkBytes, kArrayBytes}) {
    const std::string size = bytes == kChunkBytes ? "1MiB" : "64MiB";
    benchmark::RegisterBenchmark(("Memcpy/" + size).c_str(),
                                 [=](benchmark::State& s) { Memcpy(s, bytes); });
    for (const bool toSingle : {true, false}) {
      for (const Values values : {Values::kEveryday, Values::kRandom}) {
        const std::string name = std::string(toSingle ? "ShortBigToSingle" : "SingleToShortBig") +
                                 "/" + size + "/" +
                                 (values == Values::kEveryday ? "everyday" : "random") + "/";
        for (const auto& [run, label] : {std::pair{Run::kKelvarin, "kelvarin"},
                                         std::pair{Run::kKelvarinCopied, "kelvarin-copy-in-place"},
                                         std::pair{Run::kSegyio, "segyio-copy-in-place"}}) {
          benchmark::RegisterBenchmark((name + label).c_str(), [=](benchmark::State& s) {
            Convert(s, toSingle, bytes, values, run);
          });
        }
      }
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
