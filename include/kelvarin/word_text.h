// Hexadecimal word text: a 64- or 32-bit pattern as 16-bit words of four hexadecimal digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <kelvarin/form_state.h>

namespace kelvarin {

// Words by number: word 0 holds bits 15-0, word 3 bits 63-48.
using Words = std::array<std::uint16_t, 4>;

constexpr int kWords64 = 4;
constexpr int kWords32 = 2;

// The characters of a text from begin up to, not including, end.
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// One group as sscanf's "%04hX" reads it: its characters (white space before it left out) and
// its value.
struct GroupRead {
  TextSpan span;
  std::uint16_t value = 0;
};

// The most groups a text is read in: the bytes of the widest element.
constexpr int kMaxGroups = 16;

// The groups of a text in text order, as far as reading got.
struct GroupsRead {
  std::array<GroupRead, kMaxGroups> groups{};
  int count = 0;        // groups read
  std::size_t end = 0;  // just after the last group read; 0 when none was
};

// Reads up to groupCount groups (at most kMaxGroups) as glibc's sscanf with "%04hX %04hX ..."
// does, on every build: white space before a group is skipped, a group is one to four
// hexadecimal digits (a sign and a 0x prefix count toward the four), and reading stops where no
// group can begin. With `digits` 2 each group is one of "%02hhX": a byte.
GroupsRead ReadGroups(const std::string& text, int groupCount, int digits = 4);

// The word that group `group` of a text fills: register order fills the most significant first,
// memory order the least significant first.
constexpr int WordOfGroup(int group, int wordCount, int wordOrder) {
  return wordOrder == kOrderMemory ? group : wordCount - 1 - group;
}

// The words that the groups fill; words of groups not read stay 0.
Words WordsOf(const GroupsRead& read, int wordCount, int wordOrder);

// ReadGroups and WordsOf in one.
Words ScanWords(const std::string& text, int wordCount, int wordOrder);
// The same words as one pattern, word 0 the least significant.
std::uint64_t ScanPattern(const std::string& text, int wordCount, int wordOrder);

std::uint64_t Pattern64(const Words& words);
std::uint32_t Pattern32(const Words& words);

// Writes the words as "XXXX XXXX XXXX XXXX" or "XXXX XXXX" in the given order, the text that
// printf's "%04hX" gives for each word.
std::string FormatWords64(std::uint64_t pattern, int wordOrder);
std::string FormatWords32(std::uint32_t pattern, int wordOrder);

// The same texts, written at out without a terminator; returns the end of the text.
constexpr int kWordText64 = 19;
constexpr int kWordText32 = 9;
char* PutWords64(char* out, std::uint64_t pattern, int wordOrder);
char* PutWords32(char* out, std::uint32_t pattern, int wordOrder);

}  // namespace kelvarin
