// OUT on Windows: wide names, links replaced where they lead, devices and pipes written as they
// are, the new file with the old one's attributes and access control (ReplaceFile), console
// events that remove the temporary.
#ifdef _WIN32
#include "output_target.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

#include "error_words.h"
#include "wide_names.h"

namespace kelvarin::detail {

namespace {

// The temporary file that a console event must remove, or null: read by the console control
// handler's thread.
std::atomic<const wchar_t*> g_temporary{nullptr};
std::wstring g_temporaryName;  // where g_temporary points; changed only while it is null

// Held while a temporary file is made and its name published, so that an event in between
// still finds the name.
std::mutex g_making;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The attributes a replaced file keeps; read-only refuses the run, the others are the system's.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

BOOL WINAPI RemoveOnConsoleEvent(DWORD) {
  const std::lock_guard<std::mutex> lock(g_making);
  // Shared for deletion when it was made, the file goes when the process's handles close.
  if (const wchar_t* path = g_temporary.exchange(nullptr)) DeleteFileW(path);
  // Ends the process as the default handler would, with the status of an interrupt; at once,
  // since the main thread may hold any lock of the run-time.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

int Descriptor(HANDLE handle) {
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

int Failed() {
  errno = ErrnoOf(GetLastError());
  return -1;
}

// The file the handle leads to, through any links: a name for the wide API.
std::string FinalName(HANDLE handle, const std::string& path) {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), 0);
    if (length == 0) return path;
    if (length < name.size()) return Utf8(name.data());
    name.resize(length + 1);
  }
}

}  // namespace

OutputTarget Examine(const std::string& path) {
  OutputTarget target;
  target.file = path;
  const std::wstring wide = FileName(path);
  const HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) target.error = ErrnoOf(error);
    return target;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)) {
    CloseHandle(handle);
    target.kind = TargetKind::kStream;
    const HANDLE stream =
        CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    target.fd = stream == INVALID_HANDLE_VALUE ? Failed() : Descriptor(stream);
    if (target.fd < 0) target.error = errno;
    return target;
  }
  const DWORD attributes = information.dwFileAttributes;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    target.kind = TargetKind::kDirectory;
  } else {
    target.kind = TargetKind::kRegular;
    target.file = FinalName(handle, path);
    target.keep.attributes = attributes & kKeptAttributes;
    // A file its owner protected stays so, though its folder is writable.
    if (attributes & FILE_ATTRIBUTE_READONLY) target.error = EACCES;
  }
  CloseHandle(handle);
  return target;
}

void WatchInterrupts() {
  static const bool watching = SetConsoleCtrlHandler(RemoveOnConsoleEvent, TRUE) != 0;
  (void)watching;
}

int CreateTemporary(const std::string& name) {
  const std::lock_guard<std::mutex> lock(g_making);
  std::wstring wide = FileName(name);
  // Shared for deletion, so that the console control handler can remove it while it is open.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed();
  const int fd = Descriptor(handle);
  if (fd >= 0) {
    g_temporary.store(nullptr);
    g_temporaryName = std::move(wide);
    g_temporary.store(g_temporaryName.c_str());
  } else {
    DeleteFileW(wide.c_str());
  }
  return fd;
}

void ForgetTemporary() {
  g_temporary.store(nullptr);
}

void Remove(const std::string& name) {
  DeleteFileW(FileName(name).c_str());
}

void KeepMarks(int fd, const Keep& keep) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (keep.attributes != 0) {
    FILE_BASIC_INFO basic{};  // times of zero stay as they are
    basic.FileAttributes = keep.attributes;
    SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
  }
}

int Sync(int fd) {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) ? 0 : Failed();
}

int Close(int fd) {
  return _close(fd);
}

int Replace(const std::string& from, const std::string& to) {
  const std::wstring source = FileName(from);
  const std::wstring target = FileName(to);
  // ReplaceFile keeps the old file's attributes and access control; a new OUT is renamed into
  // place, write-through: on the disk when the call returns.
  if (ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr)) {
    return 0;
  }
  return MoveFileExW(source.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : Failed();
}

}  // namespace kelvarin::detail
#endif
