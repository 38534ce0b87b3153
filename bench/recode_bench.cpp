// Benchmarks of Recode: every pair of formats in both roundings, on chunks of the size that
// kelvarin-cli recodes, beside memcpy of the same bytes; the streaming loop over memory, a whole
// input of elements and records of a header and elements; and the generic path of every pair on
// 64 MiB, beside memcpy of 64 MiB.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include <kelvarin/recode_stream.h>
#include "bench_data.h"

using namespace kelvarin;

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
// Larger than any processor's caches: the generic path's figure from memory to memory.
constexpr std::size_t kLargeBytes = std::size_t{64} << 20;

// Every format of the registry.
const std::vector<ArrayFormat> kAllFormats = [] {
  std::vector<ArrayFormat> formats;
  for (const Format& f : kFormats) formats.push_back(f.id);
  return formats;
}();

template <typename Word>
void Append(std::vector<std::byte>& bytes, Word word, ByteOrder order) {
  const bool swap = (order == ByteOrder::kBig) != (std::endian::native == std::endian::big);
  if (swap) {
    if constexpr (sizeof word == 8) {
      word = __builtin_bswap64(word);
    } else {
      word = __builtin_bswap32(word);
    }
  }
  const auto* at = reinterpret_cast<const std::byte*>(&word);
  bytes.insert(bytes.end(), at, at + sizeof word);
}

// A chunk of mixed patterns of a format in a byte order.
std::vector<std::byte> Chunk(ArrayFormat format, ByteOrder order,
                             std::size_t chunkBytes = kChunkBytes) {
  const std::size_t count = chunkBytes / ElementSize(format);
  std::vector<std::byte> bytes;
  bytes.reserve(chunkBytes);
  if (!FormatOf(format).dialog) {
    // Of the other formats, random patterns placed by the registry's layout.
    const ElementLayout& layout = LayoutOf(format, order);
    for (std::size_t i = 0; i < count; ++i) {
      ItemRandom rng(31, static_cast<std::uint64_t>(format), i);
      const patterns::Image p = patterns::RandomImage(format, rng);
      for (std::size_t j = 0; j < ElementSize(format); ++j) {
        bytes.push_back(static_cast<std::byte>(p >> (8 * layout[j])));
      }
    }
    return bytes;
  }
  for (const std::uint64_t p : patterns::MixedPatterns(format, count)) {
    if (ElementSize(format) == 8) {
      Append(bytes, p, order);
    } else {
      Append(bytes, static_cast<std::uint32_t>(p), order);
    }
  }
  return bytes;
}

using Recoder = RecodeStatus (*)(const RecodeSpec&, std::span<const std::byte>,
                                 std::span<std::byte>, RecodeCounts&);

void Run(benchmark::State& state, RecodeSpec recoding, Recoder recode, bool inPlace,
         std::size_t chunkBytes) {
  std::vector<std::byte> in = Chunk(recoding.from, recoding.fromOrder, chunkBytes);
  const std::size_t elements = in.size() / ElementSize(recoding.from);
  std::vector<std::byte> out(elements * ElementSize(recoding.to));
  RecodeCounts counts;
  for (auto _ : state) {
    if (inPlace) {
      recode(recoding, in, in, counts);  // the data changes, its mix does not: fine for timing
    } else {
      recode(recoding, in, out, counts);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(in.data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elements));
}

// The floor: copying the chunk without converting it.
void Memcpy(benchmark::State& state, std::size_t chunkBytes) {
  const std::vector<std::byte> in = Chunk(ArrayFormat::kHfpLong, ByteOrder::kBig, chunkBytes);
  std::vector<std::byte> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}
void BM_Memcpy(benchmark::State& state) {
  Memcpy(state, kChunkBytes);
}
BENCHMARK(BM_Memcpy);
void BM_Memcpy64MiB(benchmark::State& state) {
  Memcpy(state, kLargeBytes);
}
BENCHMARK(BM_Memcpy64MiB);

std::string Label(const char* what, const RecodeSpec& recoding) {
  return std::string(what) + "/" + FormatName(recoding.from) + "-" + OrderName(recoding.fromOrder) +
         "/" + FormatName(recoding.to) + "-" + OrderName(recoding.toOrder) + "/" +
         (recoding.rounding == Rounding::kNearest ? "nearest" : "truncate");
}

void Register(const char* what, const RecodeSpec& recoding, Recoder recode, bool inPlace,
              std::size_t chunkBytes = kChunkBytes) {
  benchmark::RegisterBenchmark(Label(what, recoding).c_str(), [=](benchmark::State& state) {
    Run(state, recoding, recode, inPlace, chunkBytes);
  });
}

// Each pair of formats in the usual byte orders, both roundings, on the loops chosen at run time
// and on the portable ones, and on the generic path; the same format with the byte order swapped;
// the byte orders and in-place recoding of the pair the seismic files need most.
const bool kRegistered = [] {
  for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
    for (const ArrayFormat from : kAllFormats) {
      for (const ArrayFormat to : kAllFormats) {
        if (from == to) continue;
        const RecodeSpec recoding{from, UsualOrder(from), to, UsualOrder(to), rounding};
        Register("Recode", recoding, &Recode, false);
        Register("RecodePortable", recoding, &RecodePortable, false);
        Register("RecodeGeneric64MiB", recoding, &RecodeGeneric, false, kLargeBytes);
      }
    }
  }
  for (const ArrayFormat format : kAllFormats) {
    Register("Recode", {format, ByteOrder::kBig, format, ByteOrder::kLittle, Rounding::kTruncate},
             &Recode, false);
  }
  for (const ByteOrder fromOrder : {ByteOrder::kLittle, ByteOrder::kBig}) {
    for (const ByteOrder toOrder : {ByteOrder::kLittle, ByteOrder::kBig}) {
      const RecodeSpec recoding{ArrayFormat::kHfpShort, fromOrder, ArrayFormat::kBinary32, toOrder,
                                Rounding::kTruncate};
      Register("RecodeInPlace", recoding, &Recode, true);
      if (fromOrder != ByteOrder::kBig || toOrder != ByteOrder::kLittle) {
        Register("Recode", recoding, &Recode, false);
      }
    }
  }
  return true;
}();

// Keeps nothing: the loop's own cost, without a write.
class NullSink final : public ByteSink {
 public:
  bool Write(std::string_view) override { return true; }
};

// 64 MiB of System/360 short, big-endian, through the loop to binary32, little-endian: converted
// in place, as kelvarin-cli recode does it.
void BM_Stream(benchmark::State& state, const RecordLayout& layout) {
  const RecodeSpec recoding{ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32,
                            ByteOrder::kLittle, Rounding::kTruncate};
  const std::vector<std::byte> chunk = Chunk(recoding.from, recoding.fromOrder);
  std::vector<std::byte> input;
  for (int i = 0; i < 64; ++i) input.insert(input.end(), chunk.begin(), chunk.end());
  for (auto _ : state) {
    MemorySource in(input);
    NullSink out;
    RecodeCounts counts;
    const StreamEnd end = RecodeStream(recoding, layout, in, out, counts);
    benchmark::DoNotOptimize(end);
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK_CAPTURE(BM_Stream, WholeInput, WholeInput());
// A seismic file's shape: a file header, then traces of a header and 1500 samples.
BENCHMARK_CAPTURE(BM_Stream, Traces, RecordLayout{{Copy(3600)}, {Copy(240), Convert(1500)}, {}});

}  // namespace

BENCHMARK_MAIN();
