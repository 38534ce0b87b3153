// Bytes in and out of files and the standard streams, with every failure seen and named.
#include "byte_stream.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// One call of the system's read or write, at most `size` bytes; -1 with errno on failure.
long long ReadSome(int fd, char* buffer, std::size_t size) {
#ifdef _WIN32
  constexpr std::size_t kMost = 1u << 30;
  return _read(fd, buffer, static_cast<unsigned>(size < kMost ? size : kMost));
#else
  return ::read(fd, buffer, size);
#endif
}

long long WriteSome(int fd, const char* bytes, std::size_t size) {
#ifdef _WIN32
  constexpr std::size_t kMost = 1u << 30;
  return _write(fd, bytes, static_cast<unsigned>(size < kMost ? size : kMost));
#else
  return ::write(fd, bytes, size);
#endif
}

int CloseDescriptor(int fd) {
#ifdef _WIN32
  return _close(fd);
#else
  return ::close(fd);
#endif
}

}  // namespace

void UseBinaryStandardStreams() {
#ifdef _WIN32
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
#endif
}

std::size_t ByteReader::Read(char* buffer, std::size_t size) {
  if (Failed()) return 0;
  for (;;) {
    const long long got = ReadSome(m_fd, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    m_error = "cannot read " + m_name + ": " + std::strerror(errno);
    return 0;
  }
}

void ByteWriter::Fail(const char* what, int error) {
  m_brokenPipe = error == EPIPE;
  m_error = std::string(what) + " " + m_name + ": " + std::strerror(error);
}

bool ByteWriter::Write(std::string_view bytes) {
  while (!Failed() && !bytes.empty()) {
    const long long put = WriteSome(m_fd, bytes.data(), bytes.size());
    if (put > 0) {
      m_wrote = true;
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      Fail("cannot write", put < 0 ? errno : EIO);
    }
  }
  return !Failed();
}

bool ByteWriter::Close() {
  if (m_closed) return !Failed();
  m_closed = true;
  // Nothing written, nothing to lose: a standard output that was closed before the start is
  // only an error when there was something to write to it.
  if (CloseDescriptor(m_fd) != 0 && m_wrote && !Failed()) Fail("cannot write", errno);
  return !Failed();
}
