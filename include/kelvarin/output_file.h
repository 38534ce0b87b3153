// OUT as a file: written to a temporary file beside it and renamed over it only when the whole
// run succeeded, so that a failed or interrupted run leaves an existing OUT as it was and no
// temporary file behind.
#pragma once

#include <string>

#include <kelvarin/byte_stream.h>

namespace kelvarin {

// From now on an interrupt removes an OutputFile's temporary file before it ends the process
// (every signal whose default is to end it, SIGKILL aside; on Windows a console event), and a
// file-size limit makes a write fail instead of ending the process. Open does it too.
void WatchInterrupts();

class OutputFile {
 public:
  OutputFile() = default;
  // Closes and removes the temporary file unless Commit succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The descriptor to write `path` through: a new temporary file in its folder, or `path`
  // itself where that is a device, a pipe, a socket or an open descriptor (/dev/stdout,
  // /dev/fd/N), which is written at its offset. Symbolic links are followed to the file they
  // end at, which is made if it is absent. -1 with `error` set ("cannot write PATH: ...") when
  // OUT cannot be written or replaced, known before anything is converted.
  int Open(const std::string& path, std::string& error);
  // After the last write through `out`: brings the bytes to the disk, closes the file and puts
  // it in the place of `path` (with its permissions, owner and group where the process may keep
  // them, never setuid, setgid or sticky; on Windows its attributes and access control list),
  // the change on the disk too. false with `error` set when any of it fails.
  bool Commit(ByteWriter& out, std::string& error);
  // Whether `path` is replaced at the end, or written as the run goes (a device, a pipe).
  bool Replaces() const { return !m_temporary.empty(); }

 private:
  std::string m_path;       // as given, for messages
  std::string m_target;     // the file to replace: `path`, or where its symbolic links lead
  std::string m_temporary;  // empty when `path` is written itself
  int m_fd = -1;
};

}  // namespace kelvarin
