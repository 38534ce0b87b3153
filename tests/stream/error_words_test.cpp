// The words of a system error are glibc's on both builds, and Windows' error codes map to the
// errno that names their cause.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "error_words.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvarin::detail {
namespace {

// Checks the message given for an errno value, and the errno that a Windows error code is mapped
// to. One table of expected messages serves both builds; outside Windows it is also compared with
// the C library's own strerror. The mapping test is compiled on Windows only, as its codes come
// from that platform's headers.
struct Words {
  int error;
  const char* words;
};

// What glibc says: the messages of the native build.
constexpr Words kWords[] = {
    {ENOENT, "No such file or directory"},
    {EACCES, "Permission denied"},
    {EPERM, "Operation not permitted"},
    {ENOSPC, "No space left on device"},
    {EROFS, "Read-only file system"},
    {EISDIR, "Is a directory"},
    {ELOOP, "Too many levels of symbolic links"},
    {ENAMETOOLONG, "File name too long"},
    {EFBIG, "File too large"},
    {EPIPE, "Broken pipe"},
    {ECONNRESET, "Connection reset by peer"},
    {EBADF, "Bad file descriptor"},
    {EIO, "Input/output error"},
    {ENOTDIR, "Not a directory"},
};

TEST(ErrorWords, GlibcsWords) {
  for (const Words& words : kWords) {
    EXPECT_STREQ(ErrorWords(words.error), words.words) << words.error;
#ifndef _WIN32
    // Holds the table itself to the C library. glibc translates these messages by locale, and a
    // program starts in the "C" locale, which leaves them in English.
    EXPECT_STREQ(std::strerror(words.error), words.words) << words.error;
#endif
  }
}

#ifdef _WIN32
TEST(ErrorWords, WindowsCodes) {
  struct Code {
    DWORD code;
    int error;
  };
  // Several codes may share one errno: both disk-full codes expect ENOSPC, and a missing file and
  // a missing path both expect ENOENT.
  const Code codes[] = {
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
      {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
      {ERROR_BROKEN_PIPE, EPIPE},
      {ERROR_NO_DATA, EPIPE},
      {ERROR_NETNAME_DELETED, ECONNRESET},
      {WSAECONNRESET, ECONNRESET},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_INVALID_HANDLE, EBADF},
  };
  for (const Code& code : codes) EXPECT_EQ(ErrnoOf(code.code), code.error) << code.code;
}
#endif

}  // namespace
}  // namespace kelvarin::detail
