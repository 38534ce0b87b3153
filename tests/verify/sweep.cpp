// Running a sweep of verify on every thread.
#include "sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace verify {

void Mismatches::Add(std::uint64_t item, std::string text) {
  std::lock_guard<std::mutex> hold(m_lock);
  const auto at = std::upper_bound(m_first.begin(), m_first.end(), item,
                                   [](std::uint64_t i, const Mismatch& m) { return i < m.item; });
  m_first.insert(at, Mismatch{item, std::move(text)});
  if (m_first.size() > kMismatchesShown) m_first.pop_back();
}

std::vector<Mismatch> Mismatches::First() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_first;
}

SweepResult RunSweep(const std::string& name, std::uint64_t total, unsigned threads,
                     Progress& progress, const ChunkCheck& check) {
  SweepResult result;
  result.name = name;
  std::atomic<std::uint64_t> nextChunk{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> mismatched{0};
  Mismatches mismatches;
  const auto start = std::chrono::steady_clock::now();

  auto worker = [&] {
    for (;;) {
      const std::uint64_t begin = nextChunk.fetch_add(1) * kChunk;
      if (begin >= total) return;
      const std::uint64_t end = std::min(total, begin + kChunk);
      mismatched += check(begin, end, mismatches);
      done += end - begin;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);

  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const auto pause = std::chrono::milliseconds(progress.Terminal() ? 500 : 10000);
  auto lastShown = std::chrono::steady_clock::now();
  while (done.load() < total) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (std::chrono::steady_clock::now() - lastShown >= pause) {
      progress.Show(name, done.load(), total, seconds());
      lastShown = std::chrono::steady_clock::now();
    }
  }
  for (auto& t : pool) t.join();
  result.seconds = seconds();
  progress.Show(name, done.load(), total, result.seconds);
  progress.End();
  result.checked = done.load();
  result.mismatched = mismatched.load();
  result.first = mismatches.First();
  return result;
}

}  // namespace verify
