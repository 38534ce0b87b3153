// OUT on a POSIX system: links followed to their end, descriptors and devices written as they
// are, the new file with the old one's owner and permissions, signals that remove the temporary.
#ifndef _WIN32
#include "output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace kelvarin::detail {

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows, before it says ELOOP

// The temporary file that a signal must remove, or null: read by the signal handler.
std::atomic<const char*> g_temporary{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);
std::string g_temporaryName;  // where g_temporary points; changed only while it is null

sigset_t g_watched;  // the signals that remove the temporary file

// Every signal whose default action ends the process, but for the faults of the program itself
// (whose handlers belong to debuggers and sanitizers) and SIGKILL, which cannot be caught.
std::vector<int> EndingSignals() {
  std::vector<int> numbers{SIGHUP,  SIGINT,  SIGQUIT, SIGABRT,   SIGUSR1, SIGUSR2, SIGPIPE,
                           SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO};
#ifdef SIGPWR
  numbers.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  numbers.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
#endif
  return numbers;
}

extern "C" void RemoveOnSignal(int number) {
  if (const char* path = g_temporary.exchange(nullptr)) unlink(path);
  // Ends the process as the signal would have: raised again, it comes once this returns.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// Signals wait while held, so that no file is created that the handler does not know of.
class SignalsHeld {
 public:
  SignalsHeld() { pthread_sigmask(SIG_BLOCK, &g_watched, &m_before); }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t m_before;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The descriptor of this process that `path` names (/dev/fd/N, /proc/self/fd/N, and so on
// through any links to their folders), or -1.
int DescriptorNamed(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = path.substr(folder.size());
  if (name.empty() || name.size() > 9 ||
      name.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
  if (!real) return -1;
  const std::string resolved = real;
  std::free(real);
  const std::string own = "/proc/" + std::to_string(getpid()) + "/";
  const bool ownFolder =
      resolved == own + "fd" || (resolved.rfind(own + "task/", 0) == 0 && resolved.size() > 3 &&
                                 resolved.compare(resolved.size() - 3, 3, "/fd") == 0);
  return ownFolder ? std::atoi(name.c_str()) : -1;
}

// An open descriptor is written through a copy of it: at its offset, appending if it appends.
OutputTarget Descriptor(int number) {
  OutputTarget target;
  target.kind = TargetKind::kStream;
  const int flags = ::fcntl(number, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
    target.error = EBADF;
    return target;
  }
  target.fd = ::fcntl(number, F_DUPFD_CLOEXEC, 0);
  if (target.fd < 0) target.error = errno;
  return target;
}

// In a sticky folder only the owner of a file, or of the folder, may rename over it.
int ReplaceRefused(const std::string& file, const struct stat& status) {
  const uid_t self = geteuid();
  if (self == 0 || status.st_uid == self) return 0;
  const std::string folder = FolderOf(file);
  struct stat folderStatus;
  if (::stat(folder.empty() ? "." : folder.c_str(), &folderStatus) != 0) return errno;
  return (folderStatus.st_mode & S_ISVTX) && folderStatus.st_uid != self ? EPERM : 0;
}

OutputTarget Regular(const std::string& file, const struct stat& status) {
  OutputTarget target;
  target.kind = TargetKind::kRegular;
  target.file = file;
  target.keep.mode = status.st_mode;
  target.keep.owner = status.st_uid;
  target.keep.group = status.st_gid;
  // A file its owner protected stays so, though its folder is writable.
  target.error = ::access(file.c_str(), W_OK) == 0 ? ReplaceRefused(file, status) : errno;
  return target;
}

}  // namespace

OutputTarget Examine(const std::string& path) {
  OutputTarget target;
  std::string current = path;
  for (int link = 0; link <= kMostLinks; ++link) {
    const int named = DescriptorNamed(current);
    if (named >= 0) return Descriptor(named);
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0) {
      target.error = errno == ENOENT ? 0 : errno;  // absent, or where a dangling link leads
      target.file = current;
      return target;
    }
    if (S_ISLNK(status.st_mode)) {
      std::vector<char> buffer(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) +
                               1);
      const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
      if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        target.error = length < 0 ? errno : ENAMETOOLONG;
        return target;
      }
      const std::string next(buffer.data(), static_cast<std::size_t>(length));
      current = next.front() == '/' ? next : FolderOf(current) + next;
      continue;
    }
    if (S_ISREG(status.st_mode)) return Regular(current, status);
    target.file = current;
    if (S_ISDIR(status.st_mode)) {
      target.kind = TargetKind::kDirectory;
      return target;
    }
    target.kind = TargetKind::kStream;
    target.fd = ::open(current.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (target.fd < 0) target.error = errno;
    return target;
  }
  target.error = ELOOP;
  return target;
}

void WatchInterrupts() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  // A file-size limit is then a failed write, named in a message, instead of the end.
  std::signal(SIGXFSZ, SIG_IGN);
  sigemptyset(&g_watched);
  for (const int number : EndingSignals()) {
    struct sigaction before {};
    sigaction(number, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;  // nohup, or a background job: keep it so
    struct sigaction action {};
    action.sa_handler = RemoveOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigaddset(&g_watched, number);
  }
}

int CreateTemporary(const std::string& name) {
  const SignalsHeld held;
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd >= 0) {
    g_temporary.store(nullptr);
    g_temporaryName = name;
    g_temporary.store(g_temporaryName.c_str());
  }
  return fd;
}

void ForgetTemporary() {
  g_temporary.store(nullptr);
}

void Remove(const std::string& name) {
  ::unlink(name.c_str());
}

void KeepMarks(int fd, const Keep& keep) {
  // Without the privilege the owner stays the process's, silently, as with cp -p; the group
  // may still be kept.
  if (::fchown(fd, static_cast<uid_t>(keep.owner), static_cast<gid_t>(keep.group)) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(keep.group)) != 0) {
    // neither: the new file is the process's, as any file it makes
  }
  // setuid, setgid and sticky belonged to the old contents.
  ::fchmod(fd, static_cast<mode_t>(keep.mode & 0777));
}

int Sync(int fd) {
  return ::fsync(fd);
}

int Close(int fd) {
  return ::close(fd);
}

int Replace(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return -1;
  // The new name on the disk too, so that a power loss leaves the old OUT or the new one.
  const std::string folder = FolderOf(to);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // a folder that cannot be read: the rename stands as the system keeps it
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced ? 0 : -1;
}

}  // namespace kelvarin::detail
#endif
