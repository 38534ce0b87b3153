// Running a sweep of verify on every thread: chunks of items, progress, the first mismatches.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "parallel_chunks.h"

namespace kelvarin {

namespace verify {

struct Mismatch {
  std::uint64_t item;
  std::string text;  // what was read and what came out, in hex
};

constexpr std::size_t kMismatchesShown = 10;

// The lowest-numbered mismatches of a sweep, from every thread.
class Mismatches {
 public:
  void Add(std::uint64_t item, std::string text);
  std::vector<Mismatch> First() const;

 private:
  mutable std::mutex m_lock;
  std::vector<Mismatch> m_first;
};

struct SweepResult {
  std::string name;
  std::uint64_t checked = 0;
  std::uint64_t mismatched = 0;
  double seconds = 0;
  std::vector<Mismatch> first;
};

// Checks items [begin, end) and returns how many failed, reporting each to `mismatches`.
using ChunkCheck =
    std::function<std::uint64_t(std::uint64_t begin, std::uint64_t end, Mismatches& mismatches)>;

constexpr std::uint64_t kChunk = 1 << 16;

// Runs check over items 0 to total - 1 in chunks of `chunk` on all threads.
SweepResult RunSweep(const std::string& name, std::uint64_t total, unsigned threads,
                     Progress& progress, const ChunkCheck& check, std::uint64_t chunk = kChunk);

// The same with a check of each thread's own, made on it by makeCheck, that may keep buffers
// from one chunk to the next.
SweepResult RunSweepPerThread(const std::string& name, std::uint64_t total, unsigned threads,
                              Progress& progress, const std::function<ChunkCheck()>& makeCheck,
                              std::uint64_t chunk);

}  // namespace verify

}  // namespace kelvarin
