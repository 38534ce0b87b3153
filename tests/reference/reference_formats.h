// Reference model of every binary format: each pattern's exact value from the format's
// definition, and each exact value written to a format by that format's rules. Written from the
// definitions (IEEE 754, the x87 manuals, System/360 Principles of Operation, the VAX
// architecture, OCP 8-bit floating point), independent of the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reference_model.h"

namespace kelvarin {

namespace reference {

enum class Family {
  kIeee,  // sign, biased exponent, hidden bit, fraction; subnormals, infinities, NaNs
  kE4M3,  // as IEEE, but no infinity and one NaN: S.1111.111
  kX87,   // sign, 15-bit exponent, explicit integer bit J, 63-bit fraction
  kHfp,   // sign, characteristic (excess 64), hexadecimal digits: 0.f x 16^(c - 64)
  kVax,   // sign, biased exponent, hidden bit before the fraction: 0.1f x 2^(e - bias)
};

struct Definition {
  const char* name;
  Family family;
  int bytes;         // of an element in memory (padding included)
  int exponentBits;  // or characteristic bits
  int fractionBits;  // stored fraction bits, below the integer bit J for x87
  int bias;
};

// The sixteen formats, the dialog's four first.
inline constexpr Definition kDefinitions[] = {
    {"binary64", Family::kIeee, 8, 11, 52, 1023},
    {"binary32", Family::kIeee, 4, 8, 23, 127},
    {"hfp-long", Family::kHfp, 8, 7, 56, 64},
    {"hfp-short", Family::kHfp, 4, 7, 24, 64},
    {"binary16", Family::kIeee, 2, 5, 10, 15},
    {"bfloat16", Family::kIeee, 2, 8, 7, 127},
    {"binary128", Family::kIeee, 16, 15, 112, 16383},
    {"x87-extended", Family::kX87, 10, 15, 63, 16383},
    {"x87-extended-16", Family::kX87, 16, 15, 63, 16383},
    {"hfp-extended", Family::kHfp, 16, 7, 112, 64},
    {"vax-f", Family::kVax, 4, 8, 23, 128},
    {"vax-d", Family::kVax, 8, 8, 55, 128},
    {"vax-g", Family::kVax, 8, 11, 52, 1024},
    {"vax-h", Family::kVax, 16, 15, 112, 16384},
    {"fp8-e4m3", Family::kE4M3, 1, 4, 3, 7},
    {"fp8-e5m2", Family::kIeee, 1, 5, 2, 15},
};

// The definition of a name, or null.
const Definition* DefinitionNamed(std::string_view name);

// A number as a format denotes it: a finite number is (-1)^negative x significand x 2^exponent
// with a significand that is not 0; a NaN carries its fraction left-aligned in 128 bits, the
// quiet bit in bit 127 (and below it the payload), before any quieting.
struct Number {
  enum class Kind { kZero, kFinite, kInfinity, kNaN };
  Kind kind = Kind::kZero;
  bool negative = false;
  Uint128 significand = 0;
  int exponent = 0;
  Uint128 nan = 0;
};

inline constexpr Uint128 kQuietNan = Uint128{1} << 127;

// What reading a pattern notes beside its value.
struct ReadNotes {
  bool characteristicZero = false;  // System/360: characteristic 0, fraction not 0: read as zero
  bool unnormalized = false;        // System/360: first hexadecimal digit 0, fraction not 0
  bool invalidX87 = false;  // pseudo-NaN, pseudo-infinity, unnormal: read as the indefinite NaN
  bool dirtyZero = false;   // VAX: exponent 0, sign 0, fraction not 0: zero
  bool reservedOperand = false;  // VAX: exponent 0, sign 1: read as the indefinite NaN
};

struct Read {
  Number value;    // as Kelvarin reads the pattern
  Number denoted;  // as the format's definition denotes it (a characteristic-0 number is one)
  ReadNotes notes;
};

// A pattern as an unsigned integer of its register image: the sign in the top bit of the
// element's bits (80 for x87, of either x87 format).
Read ReadPattern(const Definition& format, Uint128 pattern);

enum class Mode { kNearest, kTruncate };

// What writing a value did.
struct WriteNotes {
  bool overflowed = false;       // too large: written as an infinity, a NaN or the largest
  bool saturated = false;        // written as the largest magnitude because saturation was asked
  bool nanAsLargest = false;     // System/360: a NaN as the positive largest magnitude
  bool nanAsReserved = false;    // VAX: a NaN as the reserved operand
  bool zeroSignDropped = false;  // -0 written as +0
};

struct Written {
  Uint128 pattern;
  WriteNotes notes;
};

// The value rounded once by `mode` (to nearest, ties to even; or toward zero) to the format.
// Overflow: to infinity in nearest, to the largest magnitude toward zero; E4M3 gives NaN in
// nearest; System/360 and VAX clamp to the largest magnitude of the sign (System/360 from 2^252
// up, an infinity too). Saturation clamps every overflow and infinity. Underflow: IEEE and x87
// gradually; VAX to zero, to nearest the smallest normal when the value rounds up to it; System/
// 360 below 2^-260 to zero whatever the mode. NaNs: quiet, the fraction kept from the top as far
// as it fits; System/360 the positive largest magnitude, VAX the reserved operand.
Written WritePattern(const Definition& format, const Number& value, Mode mode, bool saturate);

// Whether `saturate` can change what WritePattern writes in the format: System/360 and VAX clamp
// every overflow already.
bool SaturationWrites(const Definition& format);

// The least and largest finite magnitudes, for tests.
Uint128 LargestPattern(const Definition& format);

// The bytes of a pattern in memory: big-endian (the most significant byte first) or
// little-endian; VAX in its own order (16-bit words little-endian, the most significant word
// first) whatever the order asked; x87-extended-16 the ten bytes then six of zero, or, big-
// endian, the six then the ten reversed.
void PatternToBytes(const Definition& format, bool bigEndian, Uint128 pattern, std::uint8_t* bytes);
Uint128 PatternFromBytes(const Definition& format, bool bigEndian, const std::uint8_t* bytes);

bool SameNumber(const Number& a, const Number& b);

}  // namespace reference

}  // namespace kelvarin
