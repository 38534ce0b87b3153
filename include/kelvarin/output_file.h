// OUT as a file: written to a temporary file beside it and renamed over it only when the whole
// run succeeded, so that a failed or interrupted run leaves an existing OUT as it was and no
// temporary file behind.
#pragma once

#include <string>

#include <kelvarin/byte_stream.h>

namespace kelvarin {

class OutputFile {
 public:
  OutputFile() = default;
  // Closes and removes the temporary file unless Commit succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The descriptor to write `path` through: a new temporary file in its folder, or `path`
  // itself where that is a device or a pipe, which cannot be replaced. -1 with `error` set
  // ("cannot write PATH: ...") if neither can be opened. An interrupt (SIGINT, SIGTERM, SIGHUP;
  // a console control event on Windows) removes the temporary file.
  int Open(const std::string& path, std::string& error);
  // After the last write through `out`: brings the bytes to the disk, closes the file and puts
  // it in the place of `path`. false with `error` set when any of it fails.
  bool Commit(ByteWriter& out, std::string& error);
  // Whether `path` is replaced at the end, or written as the run goes (a device, a pipe).
  bool Replaces() const { return !m_temporary.empty(); }

 private:
  std::string m_path;       // as given, for messages
  std::string m_target;     // the file to replace: `path`, or where its symbolic link leads
  std::string m_temporary;  // empty when `path` is written itself
  int m_fd = -1;
};

}  // namespace kelvarin
