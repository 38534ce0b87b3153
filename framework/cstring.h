// CString: multibyte text in the system's ANSI code page, with printf formatting and string
// resources.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

class CString {
 public:
  CString() = default;
  // Converts implicitly, as a C string does, so that Win32 text can be assigned directly.
  CString(const char* text) : m_text(text ? text : "") {}
  explicit CString(std::string text) : m_text(std::move(text)) {}

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  operator const char*() const { return m_text.c_str(); }  // passes where Win32 wants text
  const std::string& str() const { return m_text; }
  std::string& str() { return m_text; }

  // Formats as the standard library's printf family does, into a buffer of the needed size.
  void Format(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

  // Loads a string-table text of the resource module; a missing string leaves the text empty
  // and returns FALSE.
  BOOL LoadString(UINT nID);

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }

 private:
  std::string m_text;
};
