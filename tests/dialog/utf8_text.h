// UTF-8 and UTF-16 text, one from the other: the tables are written in UTF-8, Win32 takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace dialog_test {

std::wstring Widen(std::string_view utf8);
// For messages of failed checks, too.
std::string Narrow(const std::wstring& text);

}  // namespace dialog_test
