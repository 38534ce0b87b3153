// A progress line on standard error for a long run over a file of known size: percent, bytes,
// rate and time left, redrawn in place at most ten times a second and cleared at the end.
#include "progress.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kelvarin::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

struct Unit {
  const char* name;
  double bytes;
};

// The largest binary unit not above `bytes`.
Unit UnitFor(double bytes) {
  constexpr Unit kUnits[] = {
      {"GiB", 1024.0 * 1024 * 1024}, {"MiB", 1024.0 * 1024}, {"KiB", 1024.0}};
  for (const Unit& unit : kUnits) {
    if (bytes >= unit.bytes) return unit;
  }
  return {"B", 1.0};
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// h:mm:ss, or m:ss under an hour.
std::string TimeText(double seconds) {
  const auto whole = static_cast<unsigned long long>(seconds + 0.5);
  char text[48];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", whole / 60, whole % 60);
  }
  return text;
}

// " 42%  1.3 of 3.0 GiB  880.0 MiB/s  0:02 left"
std::string ProgressLine(std::uint64_t done, std::uint64_t total, double seconds) {
  if (done > total) done = total;  // the file grew while it was read
  const double doneBytes = static_cast<double>(done);
  const double totalBytes = static_cast<double>(total);
  const auto percent = total == 0 ? 100 : static_cast<unsigned>(100.0 * doneBytes / totalBytes);
  char head[8];
  std::snprintf(head, sizeof head, "%3u%%", percent);
  const Unit unit = UnitFor(totalBytes);
  std::string line = std::string(head) + "  " + Fixed(doneBytes / unit.bytes) + " of " +
                     Fixed(totalBytes / unit.bytes) + " " + unit.name;
  if (seconds > 0 && done > 0) {
    const double rate = doneBytes / seconds;
    const Unit rateUnit = UnitFor(rate);
    line += "  " + Fixed(rate / rateUnit.bytes) + " " + rateUnit.name + "/s  " +
            TimeText((totalBytes - doneBytes) / rate) + " left";
  }
  return line;
}

}  // namespace

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
  return isatty(2) != 0;
#endif
}

void Progress::Start(std::uint64_t total) {
  m_started = true;
  m_total = total;
  m_start = Clock::now();
}

void Progress::Advance(std::uint64_t done) {
  if (!m_started) return;
  const Clock::time_point now = Clock::now();
  if (m_drawn && now - m_lastDraw < kRedrawInterval) return;
  Draw(done, now);
}

void Progress::Draw(std::uint64_t done, Clock::time_point now) {
  const std::chrono::duration<double> elapsed = now - m_start;
  std::string line = ProgressLine(done, m_total, elapsed.count());
  const std::size_t width = line.size();
  // A shorter line than the last leaves none of the last one's characters.
  if (width < m_width) line.append(m_width - width, ' ');
  std::fputs(("\r" + line).c_str(), stderr);
  std::fflush(stderr);
  m_width = width > m_width ? width : m_width;
  m_drawn = true;
  m_lastDraw = now;
}

void Progress::Clear() {
  if (!m_drawn) return;
  std::fputs(("\r" + std::string(m_width, ' ') + "\r").c_str(), stderr);
  std::fflush(stderr);
  m_drawn = false;
}

}  // namespace kelvarin::cli
