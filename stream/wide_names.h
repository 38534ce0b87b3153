// Windows names and arguments are UTF-16; the program holds every text as UTF-8.
#pragma once

#ifdef _WIN32
#include <string>

namespace kelvarin::detail {

// Bytes that are not UTF-8, and unpaired surrogates, become U+FFFD.
std::wstring Wide(const std::string& text);
std::string Utf8(const wchar_t* text);
// The name of a file for the wide API: a path longer than MAX_PATH made absolute and given the
// prefix that lets it be so long ("\\?\" and the path), any other as it is.
std::wstring FileName(const std::string& path);

}  // namespace kelvarin::detail
#endif
