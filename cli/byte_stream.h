// Bytes in and out of files and the standard streams, with every failure seen and named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvarin::cli {

// Standard input, output and error carry bytes as they are, on every build: no translation of
// line ends and no end of input at a Ctrl-Z byte on Windows.
void UseBinaryStandardStreams();

// Files opened for bytes as they are (binary on Windows), with 64-bit sizes and offsets: the
// descriptor, or -1 with `error` set ("cannot read PATH: ...", "cannot write PATH: ...").
int OpenForReading(const std::string& path, std::string& error);
int OpenForWriting(const std::string& path, std::string& error);  // an existing file or device
// The size of the regular file open as `fd`; none for a pipe, a terminal or a device.
std::optional<std::uint64_t> RegularFileSize(int fd);

class ByteReader {
 public:
  // `name` names the input in messages: "standard input", or the file's path.
  ByteReader(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}

  // Up to `size` bytes; 0 at the end of the input and after a failure.
  std::size_t Read(char* buffer, std::size_t size);
  bool Failed() const { return !m_error.empty(); }
  const std::string& Error() const { return m_error; }  // "cannot read standard input: ..."
  // Closes the descriptor of a file opened for reading (a file can be replaced only once closed,
  // on Windows).
  void Close();

 private:
  int m_fd;
  std::string m_name;
  std::string m_error;
};

class ByteWriter {
 public:
  ByteWriter(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}

  // Writes all of `bytes`; false once any write has failed, after which nothing is written.
  bool Write(std::string_view bytes);
  // Closes the descriptor after output, where some systems report a failed write; false on
  // failure.
  bool Close();
  bool Failed() const { return !m_error.empty(); }
  // The reader of a pipe went away: there is no point in producing more output.
  bool BrokenPipe() const { return m_brokenPipe; }
  const std::string& Error() const { return m_error; }  // "cannot write standard output: ..."

 private:
  void Fail(const char* what, int error);

  int m_fd;
  std::string m_name;
  std::string m_error;
  bool m_brokenPipe = false;
  bool m_wrote = false;
  bool m_closed = false;
};

}  // namespace kelvarin::cli
