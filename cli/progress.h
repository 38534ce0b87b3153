// A progress line on standard error for a long run over a file of known size: percent, bytes,
// rate and time left, redrawn in place at most ten times a second and cleared at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace kelvarin::cli {

// Whether standard error is a terminal (on Windows a console: the NUL device is not one).
bool StandardErrorIsTerminal();

class Progress {
 public:
  // Shows nothing until started.
  Progress() = default;
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Start(std::uint64_t total);
  // `done` bytes of the total are through; draws the line at once, then at most every 100 ms.
  void Advance(std::uint64_t done);
  // Leaves the line empty, for what is written to standard error next.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;

  void Draw(std::uint64_t done, Clock::time_point now);

  bool m_started = false;
  bool m_drawn = false;
  std::uint64_t m_total = 0;
  Clock::time_point m_start;
  Clock::time_point m_lastDraw;
  std::size_t m_width = 0;  // of the line drawn last, to blank it out
};

}  // namespace kelvarin::cli
