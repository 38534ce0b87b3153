// What a file of unknown binary numbers most likely holds: hypotheses of format, byte order and
// the offset of a header, ranked by how much more often their elements look like data than
// random bytes would, and a SEG-Y file recognised by its headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <kelvarin/byte_stream.h>
#include <kelvarin/formats.h>

namespace kelvarin {

// The bytes from the start of a file that sniff looks at, and the elements of one hypothesis.
inline constexpr std::size_t kSniffBytes = std::size_t{1} << 20;
inline constexpr std::size_t kSniffElements = 8192;
// An element is plausible when it is a normal number within 2^kPlausibleSpan of the median
// magnitude of the hypothesis's numbers and within 2^kPlausibleMagnitude of 1 (binary32's
// range, which measured data keeps to).
inline constexpr int kPlausibleSpan = 20;
inline constexpr int kPlausibleMagnitude = 127;
// What a plausible element counts at most, in bits: two formats of one size that both read the
// data well score alike, for their ranges differ, not what the data says of them.
inline constexpr double kMostPerElement = 2;
// What an implausible element costs, in bits: data of the right format holds hardly any.
inline constexpr double kMissBits = 16;
// What a zero costs, in bits: it is alike in every format, and zeros between elements are how a
// narrower format sees a wider one's short values.
inline constexpr double kZeroCost = 1;
// What each fraction bit out of shape costs, in bits per byte.
inline constexpr double kTornCost = 0.05;
// Of equal scores, a reading whose median magnitude is further than 2^kNearOne from 1 ranks after
// one nearer: a wider format stretching a narrower one's exponents lands its values there.
inline constexpr int kNearOne = 20;
// Below this score no hypothesis is convincing.
inline constexpr double kConvincingScore = 0.1;
// Nor is one whose evidence in all is less than this many bits: a few elements tell nothing.
inline constexpr double kConvincingBits = 64;

struct Hypothesis {
  ArrayFormat format = ArrayFormat::kBinary64;
  ByteOrder order = ByteOrder::kLittle;
  std::uint64_t offset = 0;  // where the first element begins: a header's length, or 0
  // Bits of evidence per byte: each plausible element counts log2(1/q), q the share of random
  // patterns of the format between the least and largest plausible magnitude of the elements,
  // and each implausible one costs 16 bits.
  double score = 0;
  // Fraction bits out of the shape data gives them (TornBits in sniff.cpp): each costs kTornCost.
  int torn = 0;
  std::uint64_t elements = 0;  // looked at
  double plausible = 0;        // share of the numbers that are plausible
  int magnitude = 0;           // the median of the numbers' exponents of 2
  // The plausible numbers small enough for the format to hold fractions are all whole.
  bool whole = false;
  std::vector<std::string> samples;  // the first values, as dump writes them
};

struct SegyFinding {
  int revisionMajor = 0;
  int revisionMinor = 0;
  int formatCode = 0;
  std::string meaning;  // of the code
  std::optional<ArrayFormat> format;
  ByteOrder order = ByteOrder::kBig;
  std::uint64_t firstTrace = 0;
};

struct SniffReport {
  std::optional<SegyFinding> segy;
  std::vector<Hypothesis> ranked;  // best first
  // Every byte is a printable character, a blank or a line end, in lines of text: numbers
  // written as text, which no binary reading is convincing for.
  bool text = false;
  bool convincing = false;  // the best scores kConvincingScore or more, and it is not text
  std::uint64_t bytes = 0;  // looked at
};

// Lines of text at most this long, in bytes, make a file text.
inline constexpr std::size_t kLongestTextLine = 4096;

// The bytes are UTF-8 text (ASCII among it) of printable characters, tabs and line ends, with
// a line end at least every kLongestTextLine bytes, and one at least.
bool LooksLikeText(std::span<const unsigned char> bytes);

// The share of random patterns of the format that are plausible among themselves: every pattern
// of a format of up to two bytes, else a fixed sequence of pseudo-random ones, the same on every
// run.
double RandomPlausibleShare(ArrayFormat format);

// Ranks every format of the registry in both byte orders over the bytes given; the first `top`
// get `samples` values each.
SniffReport SniffBytes(std::span<const unsigned char> bytes, std::size_t samples = 4,
                       std::size_t top = 5);

// Reads up to kSniffBytes of `in` and ranks them; in.Failed() says whether reading failed.
SniffReport Sniff(ByteSource& in, std::size_t samples = 4, std::size_t top = 5);

}  // namespace kelvarin
