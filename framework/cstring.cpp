// CString formatting and string-table loading.
#include "cstring.h"

#include <cstdarg>
#include <cstdio>

#include "win_app.h"

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) {
    m_text.clear();
  } else {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    m_text = std::move(text);
  }
  va_end(args);
}

BOOL CString::LoadString(UINT nID) {
  m_text.clear();
  // Strings are stored in blocks of 16; the block's resource number is (id / 16) + 1.
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA((nID >> 4) + 1), RT_STRING);
  // With a buffer size of 0 the call hands out a pointer to the resource text itself, so no
  // buffer limits the length.
  const wchar_t* wide = nullptr;
  const int wideLength = ::LoadStringW(module, nID, reinterpret_cast<LPWSTR>(&wide), 0);
  if (wideLength <= 0 || !wide) return FALSE;
  const int length =
      ::WideCharToMultiByte(CP_ACP, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return FALSE;
  m_text.resize(static_cast<std::size_t>(length));
  ::WideCharToMultiByte(CP_ACP, 0, wide, wideLength, m_text.data(), length, nullptr, nullptr);
  return TRUE;
}
