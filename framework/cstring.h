// CString: multibyte text in the system's ANSI code page, with printf formatting and string
// resources.
#pragma once

#include <windows.h>

#include <string>

#ifndef __MINGW_PRINTF_FORMAT
#define __MINGW_PRINTF_FORMAT printf
#endif

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_text(text ? text : "") {}  // NOLINT: converts like a C string
  explicit CString(std::string text) : m_text(std::move(text)) {}

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  operator const char*() const { return m_text.c_str(); }  // NOLINT: used where Win32 wants text
  const std::string& str() const { return m_text; }
  std::string& str() { return m_text; }

  // Formats as the standard library's printf family does, into a buffer of the needed size.
  void Format(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));

  // Loads a string-table text of the resource module; a missing string leaves the text empty
  // and returns FALSE.
  BOOL LoadString(UINT nID);

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }

 private:
  std::string m_text;
};
