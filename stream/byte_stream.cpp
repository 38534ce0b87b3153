// Bytes in and out of files, the standard streams and memory, with every failure seen and named.
#include <kelvarin/byte_stream.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdint>

#include "wide_names.h"
#else
#include <unistd.h>
#endif

#include "error_words.h"

namespace kelvarin {

namespace {

// One call of the system's read or write, at most `size` bytes; -1 with errno on failure.
#ifdef _WIN32

// The handle itself, since the C run-time names a full disk or a reset connection in other
// words (a bad descriptor, an invalid argument).
HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

constexpr std::size_t kMostAtOnce = 1u << 30;

long long ReadSome(int fd, char* buffer, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD got = 0;
  if (ReadFile(handle, buffer, static_cast<DWORD>(size < kMostAtOnce ? size : kMostAtOnce), &got,
               nullptr)) {
    return got;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer is done
  errno = detail::ErrnoOf(error);
  // Another lost pipe or connection, while reading: the other end went away before its end.
  if (errno == EPIPE) errno = ECONNRESET;
  return -1;
}

long long WriteSome(int fd, const char* bytes, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD put = 0;
  if (WriteFile(handle, bytes, static_cast<DWORD>(size < kMostAtOnce ? size : kMostAtOnce), &put,
                nullptr)) {
    return put;
  }
  errno = detail::ErrnoOf(GetLastError());
  return -1;
}

#else

long long ReadSome(int fd, char* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

long long WriteSome(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}

#endif

int CloseDescriptor(int fd) {
#ifdef _WIN32
  return _close(fd);
#else
  return ::close(fd);
#endif
}

int OpenDescriptor(const std::string& path, int flags) {
#ifdef _WIN32
  // By its wide name, so that any name opens; shared for deletion, so that IN may be OUT.
  const DWORD access = (flags & O_ACCMODE) == O_RDONLY ? GENERIC_READ : GENERIC_WRITE;
  const HANDLE handle = CreateFileW(detail::FileName(path).c_str(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = detail::ErrnoOf(GetLastError());
    return -1;
  }
  if (GetFileType(handle) == FILE_TYPE_DISK && access == GENERIC_READ) {
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(handle, &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      CloseHandle(handle);
      errno = EISDIR;
      return -1;
    }
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
#else
  return ::open(path.c_str(), flags | O_CLOEXEC);
#endif
}

int OpenFile(const std::string& path, int flags, const char* what, std::string& error) {
  const int fd = OpenDescriptor(path, flags);
  if (fd < 0) error = std::string(what) + " " + path + ": " + detail::ErrorWords(errno);
  return fd;
}

}  // namespace

int OpenForReading(const std::string& path, std::string& error) {
  return OpenFile(path, O_RDONLY, "cannot read", error);
}

int OpenForWriting(const std::string& path, std::string& error) {
  return OpenFile(path, O_WRONLY, "cannot write", error);
}

std::optional<std::uint64_t> RegularFileSize(int fd) {
#ifdef _WIN32
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
#else
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
#endif
  return static_cast<std::uint64_t>(status.st_size);
}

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
    SetError("cannot read " + m_name + ": " + detail::ErrorWords(errno));
    return 0;
  }
}

void ByteReader::Close() {
  if (m_fd >= 0) CloseDescriptor(m_fd);
  m_fd = -1;
}

void ByteWriter::Fail(const char* what, int error) {
  m_brokenPipe = error == EPIPE;
  SetError(std::string(what) + " " + m_name + ": " + detail::ErrorWords(error));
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

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t got = size < m_bytes.size() ? size : m_bytes.size();
  if (got > 0) std::memcpy(buffer, m_bytes.data(), got);
  m_bytes = m_bytes.subspan(got);
  return got;
}

bool MemorySink::Write(std::string_view bytes) {
  if (!Failed()) m_bytes.append(bytes);
  return !Failed();
}

}  // namespace kelvarin
