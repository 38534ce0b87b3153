// The words for a system error, as glibc says them, so that both builds name a cause alike.
#include "error_words.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvarin::detail {

// Listed codes return string literals, valid for the whole run; the rest fall through to the C
// library's text.
const char* ErrorWords(int error) {
  switch (error) {
    case EPERM:
      return "Operation not permitted";
    case ENOENT:
      return "No such file or directory";
    case EIO:
      return "Input/output error";
    case EBADF:
      return "Bad file descriptor";
    case ENOMEM:
      return "Cannot allocate memory";
    case EACCES:
      return "Permission denied";
    case EBUSY:
      return "Device or resource busy";
    case EEXIST:
      return "File exists";
    case EXDEV:
      return "Invalid cross-device link";
    case ENOTDIR:
      return "Not a directory";
    case EISDIR:
      return "Is a directory";
    case EINVAL:
      return "Invalid argument";
    case EMFILE:
      return "Too many open files";
    case EFBIG:
      return "File too large";
    case ENOSPC:
      return "No space left on device";
    case EROFS:
      return "Read-only file system";
    case EPIPE:
      return "Broken pipe";
    case ENAMETOOLONG:
      return "File name too long";
    case ELOOP:
      return "Too many levels of symbolic links";
    case ECONNRESET:
      return "Connection reset by peer";
#ifdef EDQUOT
    // Guarded because a C library without this macro could not compile the label.
    case EDQUOT:
      return "Disk quota exceeded";
#endif
    default:
      // This text may sit in a buffer that a later strerror call overwrites, so copy it at once,
      // as ErrorText does by joining it into a string.
      return std::strerror(error);
  }
}

#ifdef _WIN32

// Several system codes share one errno: ERROR_SHARING_VIOLATION gives EACCES, which ErrorWords
// then words as "Permission denied".
int ErrnoOf(unsigned long error) {
  switch (error) {
    // The Windows Examine tests for ERROR_FILE_NOT_FOUND before it calls this, so there a missing
    // file counts as absent while a missing folder is an ENOENT error.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    // OutputFile::Open tries another temporary name only on EEXIST, so a taken name must map to
    // exactly this.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_NETNAME_DELETED:
    case ERROR_CONNECTION_ABORTED:
    // Winsock's codes do not overlap the system's, so one switch can hold both.
    case WSAECONNRESET:
    case WSAECONNABORTED:
      return ECONNRESET;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_BUSY:
    case ERROR_DRIVE_LOCKED:
      return EBUSY;
    default:
      // Even 0 gives EIO: the result is never 0, which would read as no error in OutputTarget.
      return EIO;
  }
}

#endif

}  // namespace kelvarin::detail
