// Writes chunks through a ByteSink on a thread of its own, one at a time, so that the next
// chunk is read and converted while the last one is written.
#include "write_behind.h"

#include <system_error>

namespace kelvarin {

namespace {

// Waking the thread for every piece a pipe delivers (64 KiB on Linux) cost more than it saved:
// those are written at once, the chunks of a file behind.
constexpr std::size_t kBehindFrom = std::size_t{256} << 10;

}  // namespace

WriteBehind::~WriteBehind() {
  if (!m_thread.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

bool WriteBehind::Wait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_busy; });
  return m_ok;
}

void WriteBehind::Write(std::string_view bytes) {
  if (bytes.size() >= kBehindFrom && !m_thread.joinable() && !m_threadless) {
    try {
      m_thread = std::thread(&WriteBehind::Run, this);
    } catch (const std::system_error&) {
      // No thread to be had: the writes are made here, one after the other, as they come.
      m_threadless = true;
    }
  }
  if (bytes.size() < kBehindFrom || !m_thread.joinable()) {
    m_ok = m_out.Write(bytes);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = bytes;
    m_busy = true;
  }
  m_changed.notify_all();
}

void WriteBehind::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_busy || m_stop; });
    if (!m_busy) return;
    const std::string_view bytes = m_pending;
    lock.unlock();
    const bool ok = m_out.Write(bytes);
    lock.lock();
    m_ok = ok;
    m_busy = false;
    m_changed.notify_all();
  }
}

}  // namespace kelvarin
