// printf-style formatting into a std::string of whatever length the result needs.
#pragma once

#include <string>

#if defined(__clang__)  // clang knows no gnu_printf; its printf checks are the C99 ones
#define KELVARIN_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#elif defined(__GNUC__)
#define KELVARIN_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define KELVARIN_PRINTF_FORMAT(f, a)
#endif

std::string StringPrintf(const char* format, ...) KELVARIN_PRINTF_FORMAT(1, 2);
