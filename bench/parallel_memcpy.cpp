// parallel-memcpy BYTES THREADS RUNS: the best time of a memcpy of BYTES split into THREADS
// parts copied at once on std::threads, the way kelvarin.recode(threads=N) splits an array:
// the bandwidth its threads are set beside.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: parallel-memcpy BYTES THREADS RUNS\n", stderr);
    return 2;
  }
  const std::size_t bytes = std::strtoull(argv[1], nullptr, 10);
  const std::size_t threads = std::max<std::size_t>(1, std::strtoull(argv[2], nullptr, 10));
  const int runs = std::max(1, std::atoi(argv[3]));
  // Written once before timing, so that no run pays for the pages' first touch.
  std::vector<char> from(bytes, 1);
  std::vector<char> to(bytes, 2);
  const std::size_t step = (bytes + threads - 1) / threads;
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    {
      std::vector<std::jthread> workers;
      for (std::size_t at = step; at < bytes; at += step) {
        workers.emplace_back(
            [&, at] { std::memcpy(to.data() + at, from.data() + at, std::min(step, bytes - at)); });
      }
      std::memcpy(to.data(), from.data(), std::min(step, bytes));
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%.9f\n", best);
  return to[bytes / 2] == 1 ? 0 : 1;
}
