// OUT as a file: written to a temporary file beside it and renamed over it only when the whole
// run succeeded, so that a failed or interrupted run leaves an existing OUT as it was and no
// temporary file behind.
#include <kelvarin/output_file.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kelvarin {

namespace {

// The temporary file that an interrupt must remove, or null: read by the signal handler (on
// Windows by the console control handler's thread), hence atomic.
std::atomic<const char*> g_temporary{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

constexpr int kMostAttempts = 100;  // names taken by other runs before this one gives up

// What OUT names before the run.
enum class PathKind {
  kAbsent,
  kRegular,
  kDirectory,
  kDevice,  // or a pipe or a socket: written as it is, since it cannot be replaced
};

struct PathState {
  PathKind kind = PathKind::kAbsent;
  unsigned mode = 0;     // permissions, where the system has them
  bool writable = true;  // a file its owner protected stays so, though its folder is writable
};

std::string ErrorText(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

#ifdef _WIN32

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// Held while a temporary file is made and its name published, so that an interrupt in between
// still finds the name.
std::mutex g_making;

BOOL WINAPI RemoveOnConsoleEvent(DWORD) {
  const std::lock_guard<std::mutex> lock(g_making);
  // Shared for deletion when it was made, the file goes when the process's handles close.
  if (const char* path = g_temporary.exchange(nullptr)) DeleteFileA(path);
  // Ends the process as the default handler would, with the status of an interrupt; at once,
  // since the main thread may hold any lock of the run-time.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

void WatchInterrupts() {
  static const bool watching = SetConsoleCtrlHandler(RemoveOnConsoleEvent, TRUE) != 0;
  (void)watching;
}

// The console control handler runs on a thread of its own: it waits while a file is made and
// its name published.
struct InterruptsHeld {
  std::lock_guard<std::mutex> lock{g_making};
};

// A new file, shared for deletion so that the console control handler can remove it while it
// is open; -1 with errno set.
int CreateNew(const std::string& name) {
  const HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

int Sync(int fd) {
  return _commit(fd);
}

int Close(int fd) {
  return _close(fd);
}

int ReplaceWith(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
  errno = ErrnoOf(GetLastError());
  return -1;
}

void Remove(const std::string& name) {
  DeleteFileA(name.c_str());
}

unsigned long ProcessId() {
  return static_cast<unsigned long>(_getpid());
}

// What `path` names. The C run-time's stat does not know devices such as NUL; the handle does.
PathState StateOf(const std::string& path) {
  const HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  PathState state;
  if (handle == INVALID_HANDLE_VALUE) return state;
  state.kind = PathKind::kDevice;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information)) {
    const DWORD attributes = information.dwFileAttributes;
    state.kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::kDirectory : PathKind::kRegular;
    state.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  }
  CloseHandle(handle);
  return state;
}

std::string Resolved(const std::string& path) {
  return path;
}

void TakeMode(int, unsigned) {}

#else

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveOnSignal(int number) {
  if (const char* path = g_temporary.exchange(nullptr)) unlink(path);
  // Ends the process as the signal would have: raised again, it comes once this returns.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

void WatchInterrupts() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  for (const int number : kInterrupts) {
    struct sigaction before {};
    sigaction(number, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;  // nohup, or a background job: keep it so
    struct sigaction action {};
    action.sa_handler = RemoveOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
}

// Interrupts wait while held, so that no file is created that the handler does not know of.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int number : kInterrupts) sigaddset(&held, number);
    sigprocmask(SIG_BLOCK, &held, &m_before);
  }
  ~InterruptsHeld() { sigprocmask(SIG_SETMASK, &m_before, nullptr); }

 private:
  sigset_t m_before;
};

int CreateNew(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int Sync(int fd) {
  return ::fsync(fd);
}

int Close(int fd) {
  return ::close(fd);
}

int ReplaceWith(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

void Remove(const std::string& name) {
  ::unlink(name.c_str());
}

unsigned long ProcessId() {
  return static_cast<unsigned long>(getpid());
}

PathState StateOf(const std::string& path) {
  PathState state;
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return state;
  state.mode = status.st_mode;
  state.kind = S_ISREG(status.st_mode)   ? PathKind::kRegular
               : S_ISDIR(status.st_mode) ? PathKind::kDirectory
                                         : PathKind::kDevice;
  state.writable = ::access(path.c_str(), W_OK) == 0;
  return state;
}

// Replacing a symbolic link would put a file in its place: the file it leads to is replaced.
std::string Resolved(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// The new file gets the permissions of the one it replaces.
void TakeMode(int fd, unsigned mode) {
  ::fchmod(fd, static_cast<mode_t>(mode & 07777));
}

#endif

}  // namespace

int OutputFile::Open(const std::string& path, std::string& error) {
  m_path = path;
  const PathState state = StateOf(path);
  if (state.kind == PathKind::kDirectory || !state.writable) {
    error = ErrorText(path, state.kind == PathKind::kDirectory ? EISDIR : EACCES);
    return -1;
  }
  if (state.kind == PathKind::kDevice) {
    m_fd = OpenForWriting(path, error);
    return m_fd;
  }
  m_target = Resolved(path);
  WatchInterrupts();
  const std::string stem = m_target + ".kelvarin-" + std::to_string(ProcessId()) + "-";
  int failure = EEXIST;
  for (int attempt = 0; attempt < kMostAttempts && failure == EEXIST; ++attempt) {
    const std::string name = stem + std::to_string(attempt) + ".tmp";
    const InterruptsHeld held;
    m_fd = CreateNew(name);
    if (m_fd < 0) {
      failure = errno;
    } else {
      m_temporary = name;
      g_temporary.store(m_temporary.c_str());
      failure = 0;
    }
  }
  if (m_fd < 0) {
    error = ErrorText(path, failure);
    return -1;
  }
  if (state.kind == PathKind::kRegular) TakeMode(m_fd, state.mode);
  return m_fd;
}

bool OutputFile::Commit(ByteWriter& out, std::string& error) {
  if (!m_temporary.empty() && Sync(m_fd) != 0) {
    error = ErrorText(m_path, errno);
    return false;
  }
  m_fd = -1;  // closed by `out`, failed or not
  if (!out.Close()) {
    error = out.Error();
    return false;
  }
  if (m_temporary.empty()) return true;
  if (ReplaceWith(m_temporary, m_target) != 0) {
    error = "cannot replace " + m_path + ": " + std::strerror(errno);
    return false;
  }
  g_temporary.store(nullptr);
  m_temporary.clear();
  return true;
}

OutputFile::~OutputFile() {
  if (m_fd >= 0) Close(m_fd);
  if (m_temporary.empty()) return;
  g_temporary.store(nullptr);
  Remove(m_temporary);
}

}  // namespace kelvarin
