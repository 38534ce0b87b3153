// Recode beside memcpy of the same source bytes, the two timed in turn on one array again and
// again, and the ratio of their shortest times: on a machine shared with other work the two are
// then measured under the same load, where benchmarks that time one after the other are not.
//
// Usage: array_interleaved BYTES REPETITIONS [LOOPS | --threads N]
// Two lines for each direction, values and rounding: the direction, the rounding, the values,
// "counted" or "uncounted" (Recode with counts, or without them as for no summary) and that
// Recode's shortest time over memcpy's; the two Recodes are timed in turn with the one memcpy.
// LOOPS (portable, avx2, avx512) are the loops Recode runs, by default those it chooses. With
// --threads, Recode in N threads beside memcpy of the source cut into N shares, one a thread, each
// started and joined in the timed region. ARRAY_DIRECTIONS=N in the environment times the first N
// directions only (the first four: the dialog's formats).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <kelvarin/recode.h>
#include "array_data.h"

using namespace kelvarin;

namespace {

struct Free {
  void operator()(std::byte* at) const { std::free(at); }
};
using Bytes = std::unique_ptr<std::byte[], Free>;

// Written once, so that no page fault is timed, and aligned to a page, as array_bench's.
Bytes PageAligned(std::size_t size) {
  constexpr std::size_t kPage = 4096;
  Bytes bytes(
      static_cast<std::byte*>(std::aligned_alloc(kPage, (size + kPage - 1) / kPage * kPage)));
  if (!bytes) std::abort();
  std::memset(bytes.get(), 0, size);
  return bytes;
}

// memcpy in `threads` threads of a share each.
void CopyInThreads(std::byte* to, const std::byte* from, std::size_t size, unsigned threads) {
  const std::size_t share = size / threads / 64 * 64;
  std::vector<std::thread> started;
  for (unsigned t = 1; t < threads; ++t) {
    const std::size_t at = t * share;
    const std::size_t n = t + 1 == threads ? size - at : share;
    started.emplace_back([=] { std::memcpy(to + at, from + at, n); });
  }
  std::memcpy(to, from, threads > 1 ? share : size);
  for (std::thread& thread : started) thread.join();
}

double Nanoseconds(std::chrono::steady_clock::time_point from,
                   std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::nano>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr,
                 "usage: array_interleaved BYTES REPETITIONS [portable|avx2|avx512|--threads N]\n");
    return 2;
  }
  const std::size_t size = std::strtoull(argv[1], nullptr, 10) / 8 * 8;
  const int repetitions = std::atoi(argv[2]);
  std::optional<RecodeLoops> loops;
  unsigned threads = 0;  // 0: Recode of one thread, on the loops given
  if (argc == 5 && std::string_view(argv[3]) == "--threads") {
    threads = static_cast<unsigned>(std::atoi(argv[4]));
    if (threads < 1) return 2;
  } else if (argc == 4) {
    for (const RecodeLoops l : kAllRecodeLoops) {
      if (std::string_view(argv[3]) == LoopsName(l)) loops = l;
    }
    if (!loops || !LoopsRun(*loops)) {
      std::fprintf(stderr, "array_interleaved: %s: no such loops here\n", argv[3]);
      return 2;
    }
  }
  if (size == 0 || repetitions < 1) return 2;
  const Bytes in = PageAligned(size);
  const Bytes out = PageAligned(2 * size);  // binary16 to binary32 doubles the bytes
  const Bytes copy = PageAligned(size);
  constexpr ArrayFormat kDirections[][2] = {{ArrayFormat::kHfpShort, ArrayFormat::kBinary32},
                                            {ArrayFormat::kBinary32, ArrayFormat::kHfpShort},
                                            {ArrayFormat::kHfpLong, ArrayFormat::kBinary64},
                                            {ArrayFormat::kBinary64, ArrayFormat::kHfpLong},
                                            {ArrayFormat::kBinary16, ArrayFormat::kBinary32},
                                            {ArrayFormat::kBinary32, ArrayFormat::kBinary16},
                                            {ArrayFormat::kBfloat16, ArrayFormat::kBinary32},
                                            {ArrayFormat::kBinary32, ArrayFormat::kBfloat16},
                                            {ArrayFormat::kVaxF, ArrayFormat::kBinary32},
                                            {ArrayFormat::kBinary32, ArrayFormat::kVaxF},
                                            {ArrayFormat::kVaxG, ArrayFormat::kBinary64},
                                            {ArrayFormat::kBinary64, ArrayFormat::kVaxG}};
  std::size_t directions = std::size(kDirections);
  if (const char* first = std::getenv("ARRAY_DIRECTIONS")) {
    directions = std::min<std::size_t>(directions, std::strtoull(first, nullptr, 10));
  }
  for (const auto& direction : std::span(kDirections).first(directions)) {
    const ArrayFormat from = direction[0];
    const ArrayFormat to = direction[1];
    for (const bench::Values values : {bench::Values::kEveryday, bench::Values::kRandom}) {
      bench::FillArray(in.get(), size, from, values, 1960);
      for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
        const RecodeSpec spec{from, UsualOrder(from), to, UsualOrder(to), rounding};
        const std::span<const std::byte> source(in.get(), size);
        const std::span<std::byte> target(out.get(), size / ElementSize(from) * ElementSize(to));
        RecodeCounts counts;
        double memcpyBest = 1e300;
        double countedBest = 1e300;
        double uncountedBest = 1e300;
        for (int i = 0; i < repetitions; ++i) {
          const auto start = std::chrono::steady_clock::now();
          if (threads > 0) {
            CopyInThreads(copy.get(), in.get(), size, threads);
          } else {
            std::memcpy(copy.get(), in.get(), size);
          }
          asm volatile("" ::: "memory");
          const auto copied = std::chrono::steady_clock::now();
          RecodeStatus status = threads > 0 ? Recode(spec, source, target, counts, threads)
                                : loops     ? RecodeOn(*loops, spec, source, target, counts)
                                            : Recode(spec, source, target, counts);
          asm volatile("" ::: "memory");
          const auto counted = std::chrono::steady_clock::now();
          if (status != RecodeStatus::kDone) return 1;
          if (threads == 0) {
            status = loops ? RecodeOn(*loops, spec, source, target) : Recode(spec, source, target);
          }
          asm volatile("" ::: "memory");
          const auto uncounted = std::chrono::steady_clock::now();
          if (status != RecodeStatus::kDone) return 1;
          memcpyBest = std::min(memcpyBest, Nanoseconds(start, copied));
          countedBest = std::min(countedBest, Nanoseconds(copied, counted));
          uncountedBest = std::min(uncountedBest, Nanoseconds(counted, uncounted));
        }
        const char* name = FormatName(from);
        std::printf("%s->%s %s %s counted %.3f\n", name, FormatName(to), RoundingName(rounding),
                    bench::ValuesName(values), countedBest / memcpyBest);
        if (threads == 0) {
          std::printf("%s->%s %s %s uncounted %.3f\n", name, FormatName(to), RoundingName(rounding),
                      bench::ValuesName(values), uncountedBest / memcpyBest);
        }
      }
    }
  }
  return 0;
}
