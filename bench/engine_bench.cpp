// Benchmarks of the working value's eight conversions and of the two bulk paths, beside memcpy.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>
#include <vector>

#include <kelvarin/bulk.h>
#include <kelvarin/ext_real.h>
#include "bench_data.h"

using namespace kelvarin;

namespace {

// A small cycle of inputs for the single operations: it stays in the first-level cache, so the
// figures are the operation's own cost, and the varied patterns keep the branches honest.
constexpr std::size_t kCycle = 4096;
// The single-operation benchmarks index the first kCycle entries of these same arrays, so kBulk
// must stay at least as large as kCycle.
constexpr std::size_t kBulk = 1'000'000;

// The array is built on the first call and shared from then on. Each benchmark calls this before
// its timed loop, so generating the patterns never enters a figure.
const std::vector<std::uint64_t>& DoublePatterns() {
  static const auto patterns = bench::MixedDoublePatterns(kBulk);
  return patterns;
}

const std::vector<std::uint64_t>& HfpPatterns() {
  static const auto patterns = bench::MixedHfpPatterns(kBulk);
  return patterns;
}

// Working values loaded from both families, for the Get operations.
std::vector<CExtReal> LoadedValues() {
  std::vector<CExtReal> values(kCycle);
  for (std::size_t i = 0; i < kCycle; ++i) {
    // Even slots come from binary64 and odd ones from HFP: values[0] holds double pattern 0,
    // values[1] HFP pattern 1. Each Get is thus timed both on values of its own family and on
    // values that cross over.
    if (i % 2 == 0) {
      values[i].SetDouble(std::bit_cast<double>(DoublePatterns()[i]));
    } else {
      values[i].SetHfp64(HfpPatterns()[i]);
    }
  }
  return values;
}

// One working value is loaded again and again, so every load overwrites the state left by the one
// before. The callable is a template parameter, which lets the compiler inline it instead of
// timing an indirect call.
template <typename Load>
void RunLoads(benchmark::State& state, Load load) {
  CExtReal value;
  std::size_t i = 0;
  for (auto _ : state) {
    load(value, i);
    // Without this the compiler could see that nothing reads the value and drop the load.
    benchmark::DoNotOptimize(value);
    // After 4095 the index returns to 0. Since kCycle is a constant power of two, the remainder
    // can be a bit mask, not a division that would weigh on so short a loop.
    i = (i + 1) % kCycle;
  }
  state.SetItemsProcessed(state.iterations());
}

template <typename Read>
void RunReads(benchmark::State& state, Read read) {
  const std::vector<CExtReal> values = LoadedValues();
  std::size_t i = 0;
  for (auto _ : state) {
    // The result passes straight to DoNotOptimize, as an unused one could be removed along with
    // the read. The values are const, so every pass over the cycle reads the same states.
    benchmark::DoNotOptimize(read(values[i]));
    i = (i + 1) % kCycle;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SetDouble(benchmark::State& state) {
  const std::vector<double> in = bench::AsDoubles(DoublePatterns());
  RunLoads(state, [&](CExtReal& v, std::size_t i) { v.SetDouble(in[i]); });
}

void BM_SetSingle(benchmark::State& state) {
  std::vector<float> in(kCycle);
  for (std::size_t i = 0; i < kCycle; ++i) {
    // This reuses the upper word's bits and does not convert the number: 1.0 is
    // 0x3FF0000000000000, whose upper word 0x3FF00000 is 1.875 as a float.
    in[i] = std::bit_cast<float>(static_cast<std::uint32_t>(DoublePatterns()[i] >> 32));
  }
  RunLoads(state, [&](CExtReal& v, std::size_t i) { v.SetSingle(in[i]); });
}

void BM_SetHfp64(benchmark::State& state) {
  const auto& in = HfpPatterns();
  RunLoads(state, [&](CExtReal& v, std::size_t i) { v.SetHfp64(in[i]); });
}

void BM_SetHfp32(benchmark::State& state) {
  const auto& in = HfpPatterns();
  RunLoads(state, [&](CExtReal& v, std::size_t i) {
    // A long's upper word is a short with the same sign and characteristic and the first six
    // fraction digits: 0x4110000000000000 gives 0x41100000, both 1.0. The shift is part of the
    // timed work.
    v.SetHfp32(static_cast<std::uint32_t>(in[i] >> 32));
  });
}

void BM_GetDouble(benchmark::State& state) {
  RunReads(state, [](const CExtReal& v) { return v.GetDouble(); });
}

void BM_GetSingle(benchmark::State& state) {
  RunReads(state, [](const CExtReal& v) { return v.GetSingle(); });
}

void BM_GetHfp64(benchmark::State& state) {
  RunReads(state, [](const CExtReal& v) { return v.GetHfp64(); });
}

void BM_GetHfp32(benchmark::State& state) {
  RunReads(state, [](const CExtReal& v) { return v.GetHfp32(); });
}

BENCHMARK(BM_SetDouble);
BENCHMARK(BM_SetSingle);
BENCHMARK(BM_SetHfp64);
BENCHMARK(BM_SetHfp32);
BENCHMARK(BM_GetDouble);
BENCHMARK(BM_GetSingle);
BENCHMARK(BM_GetHfp64);
BENCHMARK(BM_GetHfp32);

// The bulk paths over a million patterns: the array conversions, and one working value per
// pattern as a program built on the single operations would run them.
void BM_BulkHfp64ToDouble(benchmark::State& state) {
  const auto& in = HfpPatterns();
  // Sized and zeroed before timing, so the output's pages have already been touched when the first
  // iteration writes them.
  std::vector<double> out(in.size());
  for (auto _ : state) {
    (void)DoublesFromHfp64(in, out);
    // Publishing the pointer and then clobbering memory makes the compiler assume that the output
    // is read, so the stores of each pass have to be carried out.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // One iteration converts the whole array, so items are iterations times elements. That keeps the
  // rate comparable with the single operations, which count one item an iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

void BM_BulkDoubleToHfp64(benchmark::State& state) {
  const std::vector<double> in = bench::AsDoubles(DoublePatterns());
  std::vector<std::uint64_t> out(in.size());
  for (auto _ : state) {
    (void)Hfp64FromDoubles(in, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

// The loop for processors without AVX2, measured on this one.
void BM_BulkDoubleToHfp64Portable(benchmark::State& state) {
  const std::vector<double> in = bench::AsDoubles(DoublePatterns());
  std::vector<std::uint64_t> out(in.size());
  for (auto _ : state) {
    (void)Hfp64FromDoublesPortable(in, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

void BM_PerValueHfp64ToDouble(benchmark::State& state) {
  const auto& in = HfpPatterns();
  std::vector<double> out(in.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      // A fresh value for each element keeps state from carrying over, and its construction counts
      // towards the per-value cost.
      CExtReal value;
      value.SetHfp64(in[i]);
      out[i] = value.GetDouble();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

void BM_PerValueDoubleToHfp64(benchmark::State& state) {
  const std::vector<double> in = bench::AsDoubles(DoublePatterns());
  std::vector<std::uint64_t> out(in.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      CExtReal value;
      value.SetDouble(in[i]);
      out[i] = value.GetHfp64();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

// The floor: copying the same eight megabytes without converting them.
void BM_BulkMemcpy(benchmark::State& state) {
  const auto& in = HfpPatterns();
  std::vector<std::uint64_t> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size() * sizeof in[0]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

// Benchmarks run in the order of registration by default, so the copy's figure is printed ahead of
// the conversions it is compared with.
BENCHMARK(BM_BulkMemcpy);
BENCHMARK(BM_BulkHfp64ToDouble);
BENCHMARK(BM_BulkDoubleToHfp64);
BENCHMARK(BM_BulkDoubleToHfp64Portable);
BENCHMARK(BM_PerValueHfp64ToDouble);
BENCHMARK(BM_PerValueDoubleToHfp64);

}  // namespace

BENCHMARK_MAIN();
