// Windows names and arguments are UTF-16; the program holds every text as UTF-8.
#pragma once

#ifdef _WIN32
#include <string>

namespace kelvarin::detail {

// Bytes that are not UTF-8, and unpaired surrogates, become U+FFFD.
std::wstring Wide(const std::string& text);
std::string Utf8(const wchar_t* text);

}  // namespace kelvarin::detail
#endif
