// The generic path's elements a second for every pair of formats in their usual byte orders, on
// everyday values and on uniformly random patterns, counted, beside memcpy of the source's bytes
// of each element size: run with --benchmark_enable_random_interleaving and repetitions for
// medians that a shared machine's load leaves comparable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "bench_data.h"

using namespace kelvarin;

namespace {

// In the second-level cache with the output, so that the figure is the path's own cost.
constexpr std::size_t kElements = 16384;

enum class Values { kEveryday, kRandom };

// Everyday values of any format: binary64's, a few binades either side of 1, written in it.
std::vector<std::byte> Everyday(ArrayFormat format) {
  std::vector<std::byte> doubles(kElements * sizeof(std::uint64_t));
  for (std::size_t i = 0; i < kElements; ++i) {
    ItemRandom rng(37, 0, i);
    const std::uint64_t p = patterns::EverydayPattern(ArrayFormat::kBinary64, rng.Next());
    std::memcpy(doubles.data() + i * sizeof p, &p, sizeof p);
  }
  std::vector<std::byte> bytes(kElements * ElementSize(format));
  const RecodeSpec toFormat{ArrayFormat::kBinary64, ByteOrder::kLittle, format, UsualOrder(format),
                            Rounding::kNearest};
  RecodeCounts counts;
  if (RecodeGeneric(toFormat, doubles, bytes, counts) != RecodeStatus::kDone) std::abort();
  return bytes;
}

std::vector<std::byte> Random(ArrayFormat format) {
  std::vector<std::byte> bytes(kElements * ElementSize(format));
  ItemRandom rng(41, static_cast<std::uint64_t>(format), 0);
  for (std::size_t i = 0; i < bytes.size(); i += sizeof(std::uint64_t)) {
    const std::uint64_t word = rng.Next();
    std::memcpy(bytes.data() + i, &word, std::min(sizeof word, bytes.size() - i));
  }
  return bytes;
}

void Generic(benchmark::State& state, RecodeSpec recoding, Values values) {
  const std::vector<std::byte> in =
      values == Values::kEveryday ? Everyday(recoding.from) : Random(recoding.from);
  std::vector<std::byte> out(kElements * ElementSize(recoding.to));
  RecodeCounts counts;
  for (auto _ : state) {
    if (RecodeOn(RecodeLoops::kGeneric, recoding, in, out, counts) != RecodeStatus::kDone) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counts);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kElements));
}

// The floor: the source's bytes copied.
void Memcpy(benchmark::State& state, std::size_t size) {
  const std::vector<std::byte> in(kElements * size, std::byte{0x5A});
  std::vector<std::byte> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kElements));
}

const bool kRegistered = [] {
  for (const std::size_t size : {1u, 2u, 4u, 8u, 10u, 16u}) {
    benchmark::RegisterBenchmark(("Memcpy/" + std::to_string(size)).c_str(),
                                 [=](benchmark::State& state) { Memcpy(state, size); });
  }
  for (const Values values : {Values::kEveryday, Values::kRandom}) {
    for (const Format& from : kFormats) {
      for (const Format& to : kFormats) {
        if (from.id == to.id) continue;
        const RecodeSpec recoding{from.id, from.usualOrder, to.id, to.usualOrder,
                                  Rounding::kNearest};
        const std::string name = std::string("Generic/") + from.name + "/" + to.name + "/" +
                                 (values == Values::kEveryday ? "everyday" : "random");
        benchmark::RegisterBenchmark(
            name.c_str(), [=](benchmark::State& state) { Generic(state, recoding, values); });
      }
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
