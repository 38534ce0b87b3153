// threaded-recode FILE THREADS RUNS: the best time of the C++ threaded Recode of FILE's System/360
// shorts (big-endian) to binary32 on THREADS threads, the call that kelvarin.recode(threads=N)
// makes, timed with no Python around it (bench/python_bench.py sets the two side by side).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <kelvarin/recode.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: threaded-recode FILE THREADS RUNS\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  const unsigned threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  const int runs = std::max(1, std::atoi(argv[3]));
  const std::span<const std::byte> in(reinterpret_cast<const std::byte*>(bytes.data()),
                                      bytes.size());
  // Written once before timing, so that no run pays for the pages' first touch.
  std::vector<std::byte> out(bytes.size(), std::byte{1});
  const kelvarin::RecodeSpec spec;  // hfp-short big-endian to binary32 little-endian, truncated
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    kelvarin::RecodeCounts counts;
    const auto start = std::chrono::steady_clock::now();
    if (kelvarin::Recode(spec, in, out, counts, threads) != kelvarin::RecodeStatus::kDone) return 1;
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%.9f\n", best);
  return 0;
}
