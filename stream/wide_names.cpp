/*
 * Converts text between UTF-8 and UTF-16 in two calls each: one asks the system for the length,
 * the next fills a string of that size. File names go through the same widening and are then
 * resolved to a full path, since a short relative name can stand for a long one. Only the length
 * of that full path decides whether a prefix is added.
 */
#include "wide_names.h"

#ifdef _WIN32
#include <windows.h>

namespace kelvarin::detail {

std::wstring Wide(const std::string& text) {
  // MultiByteToWideChar fails on a size of 0, so empty text never reaches it.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The -1 above makes the length count the terminating zero: 1 is an empty text, 0 a failed call.
  if (length <= 1) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.pop_back();  // the terminating zero
  return bytes;
}

std::wstring FileName(const std::string& path) {
  const std::wstring wide = Wide(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // On success the length leaves out the zero and is below size; size or more means the path grew
  // between the two calls.
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  // Names that fit are left as they are: CONOUT$ and other names of the system keep their sense.
  if (full.size() < MAX_PATH) return wide;
  if (full.rfind(L"\\\\", 0) != 0) return L"\\\\?\\" + full;  // C:\...
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
  // Dropping two backslashes turns \\server\share\a into \\?\UNC\server\share\a.
  return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
}

}  // namespace kelvarin::detail
#endif
