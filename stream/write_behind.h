// Writes chunks through a ByteSink on a thread of its own, one at a time, so that the next
// chunk is read and converted while the last one is written.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>

#include <kelvarin/byte_stream.h>

namespace kelvarin {

class WriteBehind {
 public:
  explicit WriteBehind(ByteSink& out) : m_out(out) {}
  // Waits for the write in flight.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Waits for the write in flight; false once any write has failed (out.Failed()).
  bool Wait();
  // After Wait: starts writing `bytes`, which stay as they are until the next Wait; a small
  // chunk is written at once.
  void Write(std::string_view bytes);

 private:
  void Run();

  ByteSink& m_out;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::string_view m_pending;  // handed over, not yet written
  bool m_busy = false;         // m_pending is being written
  bool m_ok = true;
  bool m_stop = false;
  bool m_threadless = false;  // no thread could be started
  std::thread m_thread;       // last: started once the members it uses are
};

}  // namespace kelvarin
