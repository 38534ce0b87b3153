// Messages of the commands that read files of elements: counts in words, and an input that does
// not end with a whole element.
#pragma once

#include <cstdint>
#include <string>

#include <kelvarin/formats.h>

namespace kelvarin::cli {

// "1 trailing byte", "3 trailing bytes".
std::string Counted(std::uint64_t count, const char* one, const char* many);

// The input ended `trailing` bytes into an element at `offset`, after `elements` whole ones.
// `written` names where those went, if anywhere; else `left` is said to be left as it was.
std::string TrailingMessage(const std::string& inName, ArrayFormat format, std::uint64_t trailing,
                            std::uint64_t offset, std::uint64_t elements,
                            const std::string& written, const std::string& left);

}  // namespace kelvarin::cli
