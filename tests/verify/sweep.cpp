// Running a sweep of verify on every thread.
#include "sweep.h"

#include <algorithm>
#include <atomic>

namespace kelvarin {

namespace verify {

// Keeps the list sorted by item and bounded, so the lowest items survive whichever thread reports
// first; a higher item arriving at a full list is inserted last and popped again.
void Mismatches::Add(std::uint64_t item, std::string text) {
  std::lock_guard<std::mutex> hold(m_lock);
  // The upper bound puts a repeated item after its equals, so several texts for one item stay in
  // order of arrival.
  const auto at = std::upper_bound(m_first.begin(), m_first.end(), item,
                                   [](std::uint64_t i, const Mismatch& m) { return i < m.item; });
  m_first.insert(at, Mismatch{item, std::move(text)});
  if (m_first.size() > kMismatchesShown) m_first.pop_back();
}

std::vector<Mismatch> Mismatches::First() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_first;
}

SweepResult RunSweepPerThread(const std::string& name, std::uint64_t total, unsigned threads,
                              Progress& progress, const std::function<ChunkCheck()>& makeCheck,
                              std::uint64_t chunk) {
  SweepResult result;
  result.name = name;
  // Workers hold references to these locals, so RunChunks must not return while one still runs.
  // The sum counts every mismatch, also those the bounded list drops.
  std::atomic<std::uint64_t> mismatched{0};
  Mismatches mismatches;
  result.seconds = RunChunks(name, total, chunk, threads, progress, [&]() -> ChunkWorker {
    return [&, check = makeCheck()](std::uint64_t begin, std::uint64_t end) {
      mismatched += check(begin, end, mismatches);
    };
  });
  result.checked = total;
  result.mismatched = mismatched.load();
  result.first = mismatches.First();
  return result;
}

SweepResult RunSweep(const std::string& name, std::uint64_t total, unsigned threads,
                     Progress& progress, const ChunkCheck& check, std::uint64_t chunk) {
  // Each worker gets its own copy of the check, but whatever it captured by reference is shared
  // between threads.
  return RunSweepPerThread(
      name, total, threads, progress, [&] { return check; }, chunk);
}

}  // namespace verify

}  // namespace kelvarin
