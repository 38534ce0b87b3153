// Bytes in and out of files, the standard streams and memory, with every failure seen and named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelvarin {

// Standard input, output and error carry bytes as they are, on every build: no translation of
// line ends and no end of input at a Ctrl-Z byte on Windows.
void UseBinaryStandardStreams();

// Files opened for bytes as they are (binary on Windows), with 64-bit sizes and offsets: the
// descriptor, or -1 with `error` set ("cannot read PATH: ...", "cannot write PATH: ...").
int OpenForReading(const std::string& path, std::string& error);
int OpenForWriting(const std::string& path, std::string& error);  // an existing file or device
// The size of the regular file open as `fd`; none for a pipe, a terminal or a device.
std::optional<std::uint64_t> RegularFileSize(int fd);

// Where the pipeline reads from. A failure ends the input and is kept, in words for a message.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Up to `size` bytes; 0 at the end of the input and after a failure.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // The bytes the whole input holds, where that is known before its end (a file, memory).
  virtual std::optional<std::uint64_t> Size() const { return std::nullopt; }
  bool Failed() const { return !m_error.empty(); }
  const std::string& Error() const { return m_error; }  // "cannot read standard input: ..."

 protected:
  void SetError(std::string error) { m_error = std::move(error); }

 private:
  std::string m_error;
};

// Where the pipeline writes to; written from one thread at a time, not always the caller's.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Writes all of `bytes`; false once any write has failed, after which nothing is written.
  virtual bool Write(std::string_view bytes) = 0;
  bool Failed() const { return !m_error.empty(); }
  const std::string& Error() const { return m_error; }  // "cannot write standard output: ..."

 protected:
  void SetError(std::string error) { m_error = std::move(error); }

 private:
  std::string m_error;
};

class ByteReader final : public ByteSource {
 public:
  // `name` names the input in messages: "standard input", or the file's path.
  ByteReader(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}

  std::size_t Read(char* buffer, std::size_t size) override;
  std::optional<std::uint64_t> Size() const override { return RegularFileSize(m_fd); }
  // Closes the descriptor of a file opened for reading (a file can be replaced only once closed,
  // on Windows).
  void Close();

 private:
  int m_fd;
  std::string m_name;
};

class ByteWriter final : public ByteSink {
 public:
  ByteWriter(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}

  bool Write(std::string_view bytes) override;
  // Closes the descriptor after output, where some systems report a failed write; false on
  // failure.
  bool Close();
  // The reader of a pipe went away: there is no point in producing more output.
  bool BrokenPipe() const { return m_brokenPipe; }

 private:
  void Fail(const char* what, int error);

  int m_fd;
  std::string m_name;
  bool m_brokenPipe = false;
  bool m_wrote = false;
  bool m_closed = false;
};

// Bytes the caller holds, read as they are; they must outlive the source.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::byte> bytes) : m_bytes(bytes) {}

  std::size_t Read(char* buffer, std::size_t size) override;
  std::optional<std::uint64_t> Size() const override { return m_bytes.size(); }

 private:
  std::span<const std::byte> m_bytes;  // what is left to read
};

// Collects what is written, in memory.
class MemorySink final : public ByteSink {
 public:
  bool Write(std::string_view bytes) override;
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace kelvarin
