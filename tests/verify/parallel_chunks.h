// Running the items of a sweep in chunks on every thread, with a progress line on standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvarin {

namespace verify {

class Progress {
 public:
  explicit Progress(bool terminal) : m_terminal(terminal) {}
  void Show(const std::string& name, std::uint64_t done, std::uint64_t total, double seconds);
  void End();
  bool Terminal() const { return m_terminal; }

 private:
  bool m_terminal;
};

// Handles items [begin, end); each thread has its own, so it may keep buffers.
using ChunkWorker = std::function<void(std::uint64_t begin, std::uint64_t end)>;

// Runs items 0 to total - 1 in chunks of `chunk` on `threads` threads, each calling the worker
// that makeWorker made on it; returns the seconds taken.
double RunChunks(const std::string& name, std::uint64_t total, std::uint64_t chunk,
                 unsigned threads, Progress& progress,
                 const std::function<ChunkWorker()>& makeWorker);

}  // namespace verify

}  // namespace kelvarin
