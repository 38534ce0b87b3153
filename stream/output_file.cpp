// OUT as a file: written to a temporary file beside it and renamed over it only when the whole
// run succeeded, so that a failed or interrupted run leaves an existing OUT as it was and no
// temporary file behind.
#include <kelvarin/output_file.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "error_words.h"
#include "output_target.h"

namespace kelvarin {

namespace {

using detail::TargetKind;

constexpr int kMostAttempts = 100;  // names taken by other runs before this one gives up
// The temporary file's name keeps this much of OUT's, so that it fits wherever OUT fits.
constexpr std::size_t kNameStartBytes = 16;

#ifdef _WIN32
constexpr const char* kSeparators = "/\\:";
#else
constexpr const char* kSeparators = "/";
#endif

std::string ErrorText(const std::string& path, int error) {
  return "cannot write " + path + ": " + detail::ErrorWords(error);
}

// FILE.kelvarin-NUMBER.tmp beside `file`, FILE being the start of its name in whole UTF-8
// characters: a leftover says whose it was.
std::string TemporaryName(const std::string& file, unsigned long long number) {
  const std::size_t found = file.find_last_of(kSeparators);
  const std::size_t start = found == std::string::npos ? 0 : found + 1;
  std::size_t length = std::min(file.size() - start, kNameStartBytes);
  while (length > 0 && (static_cast<unsigned char>(file[start + length]) & 0xC0) == 0x80) {
    --length;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%08llx", number & 0xFFFFFFFFu);
  return file.substr(0, start + length) + ".kelvarin-" + digits + ".tmp";
}

// A number that differs between runs and between calls, for the temporary file's name.
unsigned long long Unpredictable() {
#ifdef _WIN32
  const auto process = static_cast<unsigned long long>(_getpid());
#else
  const auto process = static_cast<unsigned long long>(getpid());
#endif
  static std::atomic<unsigned long long> counter{[process] {
    auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      seed ^= static_cast<unsigned long long>(std::random_device{}()) << 32;
    } catch (...) {  // no source of randomness: the time and the process tell runs apart
    }
    return seed ^ (process << 16);
  }()};
  // splitmix64: neighbouring counts give unrelated names
  unsigned long long z = counter.fetch_add(0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void WatchInterrupts() {
  detail::WatchInterrupts();
}

int OutputFile::Open(const std::string& path, std::string& error) {
  m_path = path;
  detail::WatchInterrupts();
  detail::OutputTarget target = detail::Examine(path);
  if (target.error == 0 && target.kind == TargetKind::kDirectory) target.error = EISDIR;
  if (target.error != 0) {
    error = ErrorText(path, target.error);
    return -1;
  }
  if (target.kind == TargetKind::kStream) {
    m_fd = target.fd;
    return m_fd;
  }
  m_target = target.file;
  int failure = EEXIST;
  for (int attempt = 0; attempt < kMostAttempts && failure == EEXIST; ++attempt) {
    const std::string name = TemporaryName(m_target, Unpredictable());
    m_fd = detail::CreateTemporary(name);
    if (m_fd < 0) {
      failure = errno;
    } else {
      m_temporary = name;
      failure = 0;
    }
  }
  if (m_fd < 0) {
    error = ErrorText(path, failure);
    return -1;
  }
  if (target.kind == TargetKind::kRegular) detail::KeepMarks(m_fd, target.keep);
  return m_fd;
}

bool OutputFile::Commit(ByteWriter& out, std::string& error) {
  if (!m_temporary.empty() && detail::Sync(m_fd) != 0) {
    error = ErrorText(m_path, errno);
    return false;
  }
  m_fd = -1;  // closed by `out`, failed or not
  if (!out.Close()) {
    error = out.Error();
    return false;
  }
  if (m_temporary.empty()) return true;
  if (detail::Replace(m_temporary, m_target) != 0) {
    error = "cannot replace " + m_path + ": " + detail::ErrorWords(errno);
    return false;
  }
  detail::ForgetTemporary();
  m_temporary.clear();
  return true;
}

OutputFile::~OutputFile() {
  if (m_fd >= 0) detail::Close(m_fd);
  if (m_temporary.empty()) return;
  detail::ForgetTemporary();
  detail::Remove(m_temporary);
}

}  // namespace kelvarin
