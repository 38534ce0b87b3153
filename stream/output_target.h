// What OUT names, and the system's calls that replace it safely: the part of OutputFile that
// each platform does in its own way.
#pragma once

#include <string>

namespace kelvarin::detail {

enum class TargetKind {
  kAbsent,     // to be made (also where a dangling symbolic link leads)
  kRegular,    // to be replaced
  kDirectory,  // an error
  kStream,     // written as it is: a device, a pipe, a socket, an open descriptor
};

// The file's own marks that the new OUT keeps: permissions and owner, or Windows attributes.
struct Keep {
  unsigned mode = 0;
  long long owner = -1;
  long long group = -1;
  unsigned long attributes = 0;
};

struct OutputTarget {
  TargetKind kind = TargetKind::kAbsent;
  int error = 0;     // errno: OUT cannot be written or replaced, found before any conversion
  std::string file;  // the file to make or replace: OUT, or where its symbolic links lead
  int fd = -1;       // kStream: the descriptor to write, open already
  Keep keep;         // kRegular
};

// Follows OUT's symbolic links to their end and opens a stream.
OutputTarget Examine(const std::string& path);

// From the first call on, an interrupt removes the temporary file that is registered.
void WatchInterrupts();
// A new file named `name`, registered for removal on an interrupt: the descriptor, or -1 with
// errno set (EEXIST when the name is taken).
int CreateTemporary(const std::string& name);
// The temporary file is no longer the interrupt's to remove.
void ForgetTemporary();
void Remove(const std::string& name);

void KeepMarks(int fd, const Keep& keep);
int Sync(int fd);  // 0, or -1 with errno
int Close(int fd);
// Puts `from` in the place of `to` and makes the change durable: 0, or -1 with errno.
int Replace(const std::string& from, const std::string& to);

}  // namespace kelvarin::detail
