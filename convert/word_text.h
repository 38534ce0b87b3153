// Hexadecimal word text: a 64- or 32-bit pattern as 16-bit words of four hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Words by number: word 0 holds bits 15-0, word 3 bits 63-48.
using Words = std::array<std::uint16_t, 4>;

constexpr int kWords64 = 4;
constexpr int kWords32 = 2;

// Scans 4 or 2 groups with sscanf's "%04hX"; the groups fill the words in register order (most
// significant first) or memory order (least significant first). Groups not read stay 0.
Words ScanWords(const std::string& text, int wordCount, int wordOrder);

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
