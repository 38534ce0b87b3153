// Running a sweep of verify on every thread: chunks of items, progress, the first mismatches.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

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

class Progress {
 public:
  explicit Progress(bool terminal) : m_terminal(terminal) {}
  void Show(const std::string& name, std::uint64_t done, std::uint64_t total, double seconds) {
    const double percent =
        total ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
    std::fprintf(stderr, "%s%-7s %12" PRIu64 " / %-12" PRIu64 " %5.1f%%  %7.1f s%s",
                 m_terminal ? "\r" : "", name.c_str(), done, total, percent, seconds,
                 m_terminal ? "" : "\n");
    std::fflush(stderr);
  }
  void End() {
    if (m_terminal) std::fputc('\n', stderr);
  }
  bool Terminal() const { return m_terminal; }

 private:
  bool m_terminal;
};

// Checks items [begin, end) and returns how many failed, reporting each to `mismatches`.
using ChunkCheck =
    std::function<std::uint64_t(std::uint64_t begin, std::uint64_t end, Mismatches& mismatches)>;

constexpr std::uint64_t kChunk = 1 << 16;

// Runs check over items 0 to total - 1 in chunks of kChunk on all threads.
SweepResult RunSweep(const std::string& name, std::uint64_t total, unsigned threads,
                     Progress& progress, const ChunkCheck& check);

}  // namespace verify
