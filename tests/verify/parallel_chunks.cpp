// Running the items of a sweep in chunks on every thread.
#include "parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>
#include <vector>

namespace kelvarin {

namespace verify {

void Progress::Show(const std::string& name, std::uint64_t done, std::uint64_t total,
                    double seconds) {
  // An empty sweep counts as complete, which also avoids dividing 0 by 0.
  const double percent =
      total ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
  std::fprintf(stderr, "%s%-12s %12" PRIu64 " / %-12" PRIu64 " %5.1f%%  %7.1f s%s",
               m_terminal ? "\r" : "", name.c_str(), done, total, percent, seconds,
               m_terminal ? "" : "\n");
  std::fflush(stderr);
}

// On a terminal Show leaves the cursor on its line, so the newline comes from here; log lines
// already end in one.
void Progress::End() {
  if (m_terminal) std::fputc('\n', stderr);
}

double RunChunks(const std::string& name, std::uint64_t total, std::uint64_t chunk,
                 unsigned threads, Progress& progress,
                 const std::function<ChunkWorker()>& makeWorker) {
  std::atomic<std::uint64_t> nextChunk{0};
  std::atomic<std::uint64_t> done{0};
  const auto start = std::chrono::steady_clock::now();

  auto thread = [&] {
    // Called on the new thread itself, so makeWorker may run on several threads at once.
    const ChunkWorker work = makeWorker();
    for (;;) {
      // Each fetch_add hands out a different chunk: with total 100 and chunk 30 the begins are 0,
      // 30, 60 and 90, the last chunk ends at 100, and a begin of 120 stops the thread.
      const std::uint64_t begin = nextChunk.fetch_add(1) * chunk;
      if (begin >= total) return;
      const std::uint64_t end = std::min(total, begin + chunk);
      work(begin, end);
      // Added only after work returns, so done reaches total once every item is handled, which
      // ends the wait below.
      done += end - begin;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(thread);

  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // A terminal's line is redrawn often; a log gets a line every ten seconds.
  const auto pause = std::chrono::milliseconds(progress.Terminal() ? 500 : 10000);
  auto lastShown = std::chrono::steady_clock::now();
  while (done.load() < total) {
    // Much shorter than the pause between lines, so that the end of a short sweep is noticed
    // promptly.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (std::chrono::steady_clock::now() - lastShown >= pause) {
      progress.Show(name, done.load(), total, seconds());
      lastShown = std::chrono::steady_clock::now();
    }
  }
  // The threads use this function's locals by reference, so they must finish before it returns.
  for (auto& t : pool) t.join();
  const double taken = seconds();
  progress.Show(name, done.load(), total, taken);
  progress.End();
  return taken;
}

}  // namespace verify

}  // namespace kelvarin
