// The words for a system error in messages: the same on every build, whatever the platform's C
// run-time would say, and for Windows the error codes of the system mapped to the errno they mean.
#pragma once

namespace kelvarin::detail {

const char* ErrorWords(int error);

#ifdef _WIN32
// The errno for GetLastError's `error`.
int ErrnoOf(unsigned long error);
#endif

}  // namespace kelvarin::detail
