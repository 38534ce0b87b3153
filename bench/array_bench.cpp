// Recode on whole arrays from 4 KiB to 1 GiB of source, beside memcpy of the same source bytes
// and Debian's segyio on the same System/360 short arrays, so that the figures show where each
// cache ends. Each size runs as one block: memcpy, then every case of one source array after
// another, so that one array of each size is drawn once and only one is held at a time.
#include <benchmark/benchmark.h>
#include <segyio/segy.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <kelvarin/recode.h>
#include "array_data.h"

using namespace kelvarin;

namespace {

using bench::Values;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kSmallest = 4 * kKiB;
constexpr std::size_t kLargest = kKiB * kKiB * kKiB;
// From here up an iteration takes tens of milliseconds or more: fewer repetitions suffice.
constexpr std::size_t kLarge = 256 * kKiB * kKiB;
constexpr int kLargeRepetitions = 3;
constexpr double kLargeMinTime = 0.2;

std::string SizeName(std::size_t bytes) {
  if (bytes >= kLargest) return std::to_string(bytes / kLargest) + "GiB";
  if (bytes >= kKiB * kKiB) return std::to_string(bytes / (kKiB * kKiB)) + "MiB";
  return std::to_string(bytes / kKiB) + "KiB";
}

// Bytes that have been written once, so that no page fault falls into a timed region, aligned
// to a page: glibc's memcpy (rep movsb) runs 30 times slower here when the target lies 16 bytes
// past the source modulo 4096, as two blocks from malloc may.
struct Buffer {
  struct Free {
    void operator()(std::byte* at) const { std::free(at); }
  };
  static constexpr std::size_t kPage = 4096;
  std::unique_ptr<std::byte[], Free> bytes;
  std::size_t size = 0;

  std::byte* Get(std::size_t want) {
    if (want > size) {
      bytes.reset();
      const std::size_t whole = (want + kPage - 1) / kPage * kPage;
      bytes.reset(static_cast<std::byte*>(std::aligned_alloc(kPage, whole)));
      if (!bytes) std::abort();
      std::memset(bytes.get(), 0, whole);
      size = want;
    }
    return bytes.get();
  }
};

// The one source array held: drawn again only when another (format, values, size) is asked for.
struct Source {
  ArrayFormat format{};
  Values values{};
  std::size_t size = 0;
  Buffer buffer;
  std::span<const std::byte> Get(ArrayFormat f, Values v, std::size_t bytes) {
    if (f != format || v != values || bytes != size) {
      std::byte* at = buffer.Get(bytes);
      bench::FillArray(at, bytes, f, v,
                       1960 + static_cast<std::uint64_t>(f) * 4 + static_cast<std::uint64_t>(v));
      format = f;
      values = v;
      size = bytes;
    }
    return {buffer.bytes.get(), bytes};
  }
};

// The loops that the single-thread rows run: those Recode chooses, or those given with
// --recode_loops=NAME (portable, avx2, avx512), so that a processor shows what one without its
// widest vectors would do.
std::optional<RecodeLoops> forcedLoops;

RecodeStatus RecodeRow(const RecodeSpec& spec, std::span<const std::byte> in,
                       std::span<std::byte> out, RecodeCounts& counts) {
  return forcedLoops ? RecodeOn(*forcedLoops, spec, in, out, counts)
                     : Recode(spec, in, out, counts);
}

// The same with no counts, as segyio gives none.
RecodeStatus UncountedRow(const RecodeSpec& spec, std::span<const std::byte> in,
                          std::span<std::byte> out) {
  return forcedLoops ? RecodeOn(*forcedLoops, spec, in, out) : Recode(spec, in, out);
}

Source source;
Buffer output;  // the target of Recode into a separate array, and of memcpy
Buffer work;    // the copy that is converted in place

void Count(benchmark::State& state, std::size_t bytes, std::size_t elements) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elements));
}

void Memcpy(benchmark::State& state, std::size_t bytes) {
  const std::span<const std::byte> in =
      source.Get(ArrayFormat::kHfpShort, Values::kEveryday, bytes);
  std::byte* out = output.Get(bytes);
  for (auto _ : state) {
    std::memcpy(out, in.data(), bytes);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  Count(state, bytes, bytes / 4);
}

void Separate(benchmark::State& state, RecodeSpec spec, Values values, std::size_t bytes) {
  const std::span<const std::byte> in = source.Get(spec.from, values, bytes);
  const std::size_t elements = bytes / ElementSize(spec.from);
  const std::span<std::byte> out(output.Get(elements * ElementSize(spec.to)),
                                 elements * ElementSize(spec.to));
  RecodeCounts counts;
  for (auto _ : state) {
    (void)RecodeRow(spec, in, out, counts);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counts);
  Count(state, bytes, elements);
}

// memcpy of the source in `threads` threads of a share each, started and joined in the timed
// region as Recode's threads are: the floor of the threaded recoding.
void MemcpyThreads(benchmark::State& state, unsigned threads, std::size_t bytes) {
  const std::span<const std::byte> in =
      source.Get(ArrayFormat::kHfpShort, Values::kEveryday, bytes);
  std::byte* out = output.Get(bytes);
  const std::size_t share = bytes / threads;
  for (auto _ : state) {
    std::vector<std::thread> started;
    for (unsigned t = 1; t < threads; ++t) {
      started.emplace_back([=] { std::memcpy(out + t * share, in.data() + t * share, share); });
    }
    std::memcpy(out, in.data(), share);
    for (std::thread& thread : started) thread.join();
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  Count(state, bytes, bytes / 4);
}

void SeparateThreads(benchmark::State& state, RecodeSpec spec, Values values, unsigned threads,
                     std::size_t bytes) {
  const std::span<const std::byte> in = source.Get(spec.from, values, bytes);
  const std::size_t elements = bytes / ElementSize(spec.from);
  const std::span<std::byte> out(output.Get(elements * ElementSize(spec.to)),
                                 elements * ElementSize(spec.to));
  RecodeCounts counts;
  for (auto _ : state) {
    (void)Recode(spec, in, out, counts, threads);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counts);
  Count(state, bytes, elements);
}

// In place on a fresh copy of the source, made outside the timed region: segyio converts only
// in place, and Kelvarin is timed the same way beside it.
template <typename Convert>
void InPlace(benchmark::State& state, std::span<const std::byte> in, Convert convert) {
  std::byte* at = work.Get(in.size());
  for (auto _ : state) {
    std::memcpy(at, in.data(), in.size());
    benchmark::ClobberMemory();
    const auto start = std::chrono::steady_clock::now();
    convert(std::span<std::byte>(at, in.size()));
    benchmark::DoNotOptimize(at);
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

constexpr ByteOrder kNative =
    std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;

// The pairs segyio converts: hfp-short big-endian to binary32 in the processor's order
// (segy_to_native) and back (segy_from_native); Kelvarin truncates, its default.
RecodeSpec PeerSpec(bool toNative) {
  return toNative ? RecodeSpec{ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32,
                               kNative, Rounding::kTruncate}
                  : RecodeSpec{ArrayFormat::kBinary32, kNative, ArrayFormat::kHfpShort,
                               ByteOrder::kBig, Rounding::kTruncate};
}

void Segyio(bool toNative, std::span<std::byte> bytes) {
  const auto count = static_cast<long long>(bytes.size() / 4);
  if (toNative) {
    segy_to_native(SEGY_IBM_FLOAT_4_BYTE, count, bytes.data());
  } else {
    segy_from_native(SEGY_IBM_FLOAT_4_BYTE, count, bytes.data());
  }
}

// How many elements segyio's result and Recode's differ in, on the array at hand; kept for the
// repetitions of the same array.
double Differences(bool toNative, Values values, std::span<const std::byte> in) {
  static struct {
    bool toNative;
    Values values;
    std::size_t size = 0;
    double count = 0;
  } last;
  if (last.size == in.size() && last.toNative == toNative && last.values == values) {
    return last.count;
  }
  std::byte* kelvarin = output.Get(in.size());
  std::byte* segyio = work.Get(in.size());
  RecodeCounts counts;
  (void)Recode(PeerSpec(toNative), in, std::span<std::byte>(kelvarin, in.size()), counts);
  std::memcpy(segyio, in.data(), in.size());
  Segyio(toNative, std::span<std::byte>(segyio, in.size()));
  std::size_t differ = 0;
  for (std::size_t at = 0; at < in.size(); at += 4) {
    differ += std::memcmp(kelvarin + at, segyio + at, 4) != 0 ? 1 : 0;
  }
  last = {toNative, values, in.size(), static_cast<double>(differ)};
  return last.count;
}

enum class Peer { kKelvarin, kKelvarinUncounted, kSegyio };

void PeerRun(benchmark::State& state, bool toNative, Peer peer, Values values, std::size_t bytes) {
  const RecodeSpec spec = PeerSpec(toNative);
  const std::span<const std::byte> in = source.Get(spec.from, values, bytes);
  RecodeCounts counts;
  if (peer == Peer::kKelvarin) {
    InPlace(state, in, [&](std::span<std::byte> at) { (void)RecodeRow(spec, at, at, counts); });
  } else if (peer == Peer::kKelvarinUncounted) {
    InPlace(state, in, [&](std::span<std::byte> at) { (void)UncountedRow(spec, at, at); });
  } else {
    InPlace(state, in, [&](std::span<std::byte> at) { Segyio(toNative, at); });
    state.counters["differences"] = Differences(toNative, values, in);
  }
  benchmark::DoNotOptimize(counts);
  Count(state, bytes, bytes / 4);
}

std::string SpecName(const RecodeSpec& spec) {
  return std::string(FormatName(spec.from)) + "-" + OrderName(spec.fromOrder) + "/" +
         FormatName(spec.to) + "-" + OrderName(spec.toOrder) + "/" + RoundingName(spec.rounding);
}

template <typename Body>
void Add(const std::string& name, std::size_t bytes, bool manualTime, Body body) {
  benchmark::internal::Benchmark* b =
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { body(s); });
  if (manualTime) b->UseManualTime();
  if (bytes >= kLarge) b->Repetitions(kLargeRepetitions)->MinTime(kLargeMinTime);
}

// The directions of the targets, by source array; the byte-order-only case goes with the IEEE
// source of its width.
struct Case {
  ArrayFormat from;
  ArrayFormat to;
  bool byteOrderOnly;  // besides the conversion: the same format with the byte order swapped
  bool peer;           // besides the conversion: in place, Kelvarin and segyio
  // Both roundings and the threaded rows: the dialog's pairs. The others, for the size plot,
  // truncate.
  bool bothRoundings;
};
constexpr Case kCases[] = {
    {ArrayFormat::kHfpShort, ArrayFormat::kBinary32, false, true, true},
    {ArrayFormat::kBinary32, ArrayFormat::kHfpShort, true, true, true},
    {ArrayFormat::kHfpLong, ArrayFormat::kBinary64, false, false, true},
    {ArrayFormat::kBinary64, ArrayFormat::kHfpLong, true, false, true},
    {ArrayFormat::kBinary16, ArrayFormat::kBinary32, false, false, false},
    {ArrayFormat::kBinary32, ArrayFormat::kBinary16, false, false, false},
    {ArrayFormat::kBfloat16, ArrayFormat::kBinary32, false, false, false},
    {ArrayFormat::kBinary32, ArrayFormat::kBfloat16, false, false, false},
    {ArrayFormat::kVaxF, ArrayFormat::kBinary32, false, false, false},
    {ArrayFormat::kBinary32, ArrayFormat::kVaxF, false, false, false},
    {ArrayFormat::kVaxG, ArrayFormat::kBinary64, false, false, false},
    {ArrayFormat::kBinary64, ArrayFormat::kVaxG, false, false, false},
};

// The threads of the threaded rows, which run on the largest arrays only.
constexpr unsigned kThreads = 4;

// Names: Kind/from-order/to-order/rounding/values/size (RecodeInPlaceUncounted: with no
// counts), or Memcpy/size, or
// Segyio/to-native|from-native/values/size; threaded, MemcpyThreads/threads/size and
// RecodeThreads/threads/from-order/to-order/rounding/values/size.
const bool kRegistered = [] {
  for (std::size_t bytes = kSmallest; bytes <= kLargest; bytes *= 4) {
    const std::string size = SizeName(bytes);
    Add("Memcpy/" + size, bytes, false, [=](benchmark::State& s) { Memcpy(s, bytes); });
    const std::string threads = std::to_string(kThreads);
    if (bytes == kLargest) {
      Add("MemcpyThreads/" + threads + "/" + size, bytes, false,
          [=](benchmark::State& s) { MemcpyThreads(s, kThreads, bytes); });
    }
    for (const Case& c : kCases) {
      for (const Values values : {Values::kEveryday, Values::kRandom}) {
        const std::string tail = std::string("/") + bench::ValuesName(values) + "/" + size;
        for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
          if (!c.bothRoundings && rounding != Rounding::kTruncate) continue;
          const RecodeSpec spec{c.from, UsualOrder(c.from), c.to, UsualOrder(c.to), rounding};
          Add("Recode/" + SpecName(spec) + tail, bytes, false,
              [=](benchmark::State& s) { Separate(s, spec, values, bytes); });
          if (bytes == kLargest && rounding == Rounding::kTruncate && c.bothRoundings) {
            Add("RecodeThreads/" + threads + "/" + SpecName(spec) + tail, bytes, false,
                [=](benchmark::State& s) { SeparateThreads(s, spec, values, kThreads, bytes); });
          }
        }
        if (c.byteOrderOnly) {
          const RecodeSpec spec{c.from, ByteOrder::kLittle, c.from, ByteOrder::kBig,
                                Rounding::kTruncate};
          Add("Recode/" + SpecName(spec) + tail, bytes, false,
              [=](benchmark::State& s) { Separate(s, spec, values, bytes); });
        }
        if (c.peer) {
          const bool toNative = c.from == ArrayFormat::kHfpShort;
          Add("RecodeInPlace/" + SpecName(PeerSpec(toNative)) + tail, bytes, true,
              [=](benchmark::State& s) { PeerRun(s, toNative, Peer::kKelvarin, values, bytes); });
          Add("RecodeInPlaceUncounted/" + SpecName(PeerSpec(toNative)) + tail, bytes, true,
              [=](benchmark::State& s) {
                PeerRun(s, toNative, Peer::kKelvarinUncounted, values, bytes);
              });
          Add(std::string("Segyio/") + (toNative ? "to-native" : "from-native") + tail, bytes, true,
              [=](benchmark::State& s) { PeerRun(s, toNative, Peer::kSegyio, values, bytes); });
        }
      }
    }
  }
  return true;
}();

// Takes --recode_loops=NAME out of the arguments; false for a name that is none of the loops'
// or loops that do not run here.
bool TakeLoopsOption(int& argc, char** argv) {
  static constexpr std::string_view kOption = "--recode_loops=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.starts_with(kOption)) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string_view name = argument.substr(kOption.size());
    forcedLoops.reset();
    for (const RecodeLoops loops : kAllRecodeLoops) {
      if (name == LoopsName(loops)) forcedLoops = loops;
    }
    if (!forcedLoops || !LoopsRun(*forcedLoops)) return false;
  }
  argc = kept;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!TakeLoopsOption(argc, argv)) {
    std::fprintf(stderr,
                 "array_bench: --recode_loops= takes loops that run here: portable, avx2"
                 " or avx512\n");
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("recode_loops", forcedLoops ? LoopsName(*forcedLoops) : "chosen");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
