// Reference model of every binary format: exact integer arithmetic on the fields of each pattern,
// read off the formats' definitions.
#include "reference_formats.h"

#include <cstdlib>

#include "reference_arithmetic.h"

namespace kelvarin {

namespace reference {

namespace {

using Kind = Number::Kind;

Uint128 Ones(int bits) {
  return bits >= 128 ? ~Uint128{0} : (Uint128{1} << bits) - 1;
}

Number Zero(bool negative) {
  Number n;
  n.negative = negative;
  return n;
}

Number Finite(bool negative, Uint128 significand, int exponent) {
  Number n;
  n.kind = Kind::kFinite;
  n.negative = negative;
  n.significand = significand;
  n.exponent = exponent;
  return n;
}

Number Infinity(bool negative) {
  Number n;
  n.kind = Kind::kInfinity;
  n.negative = negative;
  return n;
}

Number Nan(bool negative, Uint128 nan) {
  Number n;
  n.kind = Kind::kNaN;
  n.negative = negative;
  n.nan = nan;
  return n;
}

// The x87 indefinite: sign set, quiet, payload 0. Invalid x87 encodings and VAX reserved
// operands read as it.
Number Indefinite() {
  return Nan(true, kQuietNan);
}

// Bits of the element's value: all of its bytes but the padding of x87-extended-16.
int ValueBits(const Definition& f) {
  return f.family == Family::kX87 ? 80 : 8 * f.bytes;
}

Uint128 SignBit(const Definition& f) {
  return Uint128{1} << (ValueBits(f) - 1);
}

// Where the exponent field starts: above the fraction, and above x87's integer bit.
int ExponentShift(const Definition& f) {
  return f.fractionBits + (f.family == Family::kX87 ? 1 : 0);
}

bool Negative(const Definition& f, Uint128 p) {
  return (p & SignBit(f)) != 0;
}

int ExponentField(const Definition& f, Uint128 p) {
  return static_cast<int>((p >> ExponentShift(f)) & Ones(f.exponentBits));
}

// System/360 extended is two long numbers, high part first: its 28 digits are the high part's
// 14 and the low part's 14; the low part's sign and characteristic do not count.
constexpr int kHfpLongFractionBits = 56;

Uint128 HfpFraction(const Definition& f, Uint128 p) {
  if (f.bytes == 16) {
    const Uint128 high = (p >> 64) & Ones(kHfpLongFractionBits);
    const Uint128 low = p & Ones(kHfpLongFractionBits);
    return high << kHfpLongFractionBits | low;
  }
  return p & Ones(f.fractionBits);
}

int HfpCharacteristic(const Definition& f, Uint128 p) {
  const int shift = f.bytes == 16 ? 64 + kHfpLongFractionBits : f.fractionBits;
  return static_cast<int>((p >> shift) & 0x7F);
}

Read ReadIeee(const Definition& f, Uint128 p) {
  const bool negative = Negative(f, p);
  const int e = ExponentField(f, p);
  const Uint128 fraction = p & Ones(f.fractionBits);
  const int maxField = static_cast<int>(Ones(f.exponentBits));
  Number value;
  if (f.family == Family::kE4M3 && e == maxField && fraction == Ones(f.fractionBits)) {
    value = Nan(negative, kQuietNan);  // the one NaN, with no payload
  } else if (f.family == Family::kIeee && e == maxField) {
    value = fraction == 0 ? Infinity(negative) : Nan(negative, fraction << (128 - f.fractionBits));
  } else if (e == 0) {
    value =
        fraction == 0 ? Zero(negative) : Finite(negative, fraction, 1 - f.bias - f.fractionBits);
  } else {
    value = Finite(negative, fraction | Uint128{1} << f.fractionBits, e - f.bias - f.fractionBits);
  }
  // Built whole from the value: filling a Read and copying its value across stalls every read.
  return Read{value, value, {}};
}

Read ReadX87(const Definition& f, Uint128 p) {
  const bool negative = Negative(f, p);
  const int e = ExponentField(f, p);
  const bool integerBit = ((p >> f.fractionBits) & 1) != 0;
  const Uint128 fraction = p & Ones(f.fractionBits);
  const Uint128 significand = p & Ones(f.fractionBits + 1);
  Number value;
  ReadNotes notes;
  if (e == static_cast<int>(Ones(f.exponentBits))) {
    if (integerBit) {
      value =
          fraction == 0 ? Infinity(negative) : Nan(negative, fraction << (128 - f.fractionBits));
    } else {  // pseudo-infinity, pseudo-NaN
      value = Indefinite();
      notes.invalidX87 = true;
    }
  } else if (e == 0) {  // zero, denormal, or pseudo-denormal (J set), valued with the exponent 1
    value = significand == 0 ? Zero(negative)
                             : Finite(negative, significand, 1 - f.bias - f.fractionBits);
  } else if (!integerBit) {  // unnormal
    value = Indefinite();
    notes.invalidX87 = true;
  } else {
    value = Finite(negative, significand, e - f.bias - f.fractionBits);
  }
  return Read{value, value, notes};
}

Read ReadHfp(const Definition& f, Uint128 p) {
  const bool negative = Negative(f, p);
  const int c = HfpCharacteristic(f, p);
  const Uint128 fraction = HfpFraction(f, p);
  const Number denoted =
      fraction == 0 ? Zero(negative) : Finite(negative, fraction, 4 * (c - 64) - f.fractionBits);
  ReadNotes notes;
  notes.characteristicZero = c == 0 && fraction != 0;
  notes.unnormalized = fraction != 0 && fraction < Uint128{1} << (f.fractionBits - 4);
  return Read{c == 0 || fraction == 0 ? Zero(false) : denoted, denoted, notes};
}

Read ReadVax(const Definition& f, Uint128 p) {
  const bool negative = Negative(f, p);
  const int e = ExponentField(f, p);
  const Uint128 fraction = p & Ones(f.fractionBits);
  Number value;
  ReadNotes notes;
  if (e == 0 && !negative) {
    value = Zero(false);
    notes.dirtyZero = fraction != 0;
  } else if (e == 0) {
    value = Indefinite();
    notes.reservedOperand = true;
  } else {  // 0.1f x 2^(e - bias)
    value =
        Finite(negative, fraction | Uint128{1} << f.fractionBits, e - f.bias - f.fractionBits - 1);
  }
  return Read{value, value, notes};
}

// A finite value rounded to `precision` significant bits at a quantum no finer than
// 2^lowestQuantum: the integer significand m and the quantum q of m x 2^q. A rounding up to
// 2^precision is renormalized.
struct Rounded {
  Uint128 m;
  int q;
};

Rounded RoundBinary(const Number& v, int precision, int lowestQuantum, Mode mode) {
  const int leading = LeadingExponentOf(v.significand, v.exponent);
  int q = leading - (precision - 1);
  if (q < lowestQuantum) q = lowestQuantum;
  const int shift = v.exponent - q;
  Uint128 m = mode == Mode::kNearest ? ScaleNearestEven(v.significand, shift)
                                     : ScaleTruncated(v.significand, shift);
  if (m == Uint128{1} << precision) {
    m >>= 1;
    ++q;
  }
  return {m, q};
}

Written WriteIeee(const Definition& f, const Number& v, Mode mode, bool saturate) {
  const bool x87 = f.family == Family::kX87;
  const bool e4m3 = f.family == Family::kE4M3;
  const Uint128 sign = v.negative ? SignBit(f) : 0;
  const int precision = f.fractionBits + 1;
  const int shift = ExponentShift(f);
  const Uint128 largest = sign | LargestPattern(f);
  const Uint128 infinity =
      sign | Ones(f.exponentBits) << shift | (x87 ? Uint128{1} << f.fractionBits : 0);
  const Uint128 e4m3Nan = sign | Ones(7);
  Written w{};
  // Too large: the largest magnitude when saturating or truncating; else infinity, or E4M3's NaN.
  auto overflow = [&] {
    w.notes.overflowed = true;
    w.notes.saturated = saturate && mode == Mode::kNearest;
    w.pattern = saturate || mode == Mode::kTruncate ? largest : e4m3 ? e4m3Nan : infinity;
    return w;
  };
  switch (v.kind) {
    case Kind::kZero:
      w.pattern = sign;
      return w;
    case Kind::kInfinity:
      if (saturate) {
        w.notes.saturated = true;
        w.notes.overflowed = true;
        w.pattern = largest;
      } else if (e4m3) {
        w.notes.overflowed = true;
        w.pattern = mode == Mode::kNearest ? e4m3Nan : largest;
      } else {
        w.pattern = infinity;
      }
      return w;
    case Kind::kNaN:
      if (e4m3) {
        w.pattern = e4m3Nan;
      } else {  // quiet, the fraction kept from the top
        const Uint128 fraction = (v.nan | kQuietNan) >> (128 - f.fractionBits);
        w.pattern = infinity | fraction;
      }
      return w;
    case Kind::kFinite:
      break;
  }
  const int lowestQuantum = 1 - f.bias - f.fractionBits;  // subnormals' quantum
  const Rounded r = RoundBinary(v, precision, lowestQuantum, mode);
  if (r.m == 0) {
    w.pattern = sign;
    return w;
  }
  const bool normal = r.m >= Uint128{1} << f.fractionBits;
  const int field = normal ? r.q - lowestQuantum + 1 : 0;
  const int largestField = static_cast<int>(Ones(f.exponentBits)) - (e4m3 ? 0 : 1);
  if (field > largestField) return overflow();
  const Uint128 fraction = r.m & Ones(f.fractionBits);
  if (e4m3 && field == largestField && fraction == Ones(f.fractionBits)) return overflow();
  // x87 keeps the integer bit in the pattern; the others drop it.
  const Uint128 stored = x87 ? r.m : fraction;
  w.pattern = sign | static_cast<Uint128>(field) << shift | stored;
  return w;
}

// The sign of a System/360 pattern: extended's low part carries it too.
Uint128 HfpSign(const Definition& f, bool negative) {
  if (!negative) return 0;
  return SignBit(f) | (f.bytes == 16 ? Uint128{1} << 63 : 0);
}

Written WriteHfp(const Definition& f, const Number& v, Mode mode) {
  const int digits = f.fractionBits / 4;
  const Uint128 largest = LargestPattern(f);
  const Uint128 sign = HfpSign(f, v.negative);
  Written w{};
  switch (v.kind) {
    case Kind::kZero:
      w.notes.zeroSignDropped = v.negative;
      w.pattern = 0;
      return w;
    case Kind::kNaN:
      w.notes.nanAsLargest = true;
      w.pattern = largest;
      return w;
    case Kind::kInfinity:
      w.notes.overflowed = true;
      w.pattern = sign | largest;
      return w;
    case Kind::kFinite:
      break;
  }
  const int leading = LeadingExponentOf(v.significand, v.exponent);
  if (leading < -260) {  // below 16^-65, in either mode
    w.pattern = 0;
    return w;
  }
  // 16^(q - 1) <= |v| < 16^q; the fraction is |v| / 16^q cut to `digits` digits.
  int q = (leading >= 0 ? leading / 4 : -((3 - leading) / 4)) + 1;
  const int shift = v.exponent + 4 * (digits - q);
  Uint128 fraction = mode == Mode::kNearest ? ScaleNearestEven(v.significand, shift)
                                            : ScaleTruncated(v.significand, shift);
  const Uint128 limit = Uint128{1} << (4 * digits);
  if (fraction == limit) {  // 0.FFF... rounded up to 1: 16^q x 1/16
    fraction = limit >> 4;
    ++q;
  }
  const int c = q + 64;
  if (c > 127) {
    w.notes.overflowed = true;
    w.pattern = sign | largest;
    return w;
  }
  if (fraction >= limit || fraction < (limit >> 4)) std::abort();  // not normalized: model fault
  if (f.bytes != 16) {
    w.pattern = sign | static_cast<Uint128>(c) << f.fractionBits | fraction;
    return w;
  }
  const Uint128 high = static_cast<Uint128>(c) << 120 | (fraction >> kHfpLongFractionBits) << 64;
  const auto lowCharacteristic = static_cast<Uint128>((c - 14) & 0x7F);
  w.pattern = sign | high | lowCharacteristic << kHfpLongFractionBits |
              (fraction & Ones(kHfpLongFractionBits));
  return w;
}

Written WriteVax(const Definition& f, const Number& v, Mode mode) {
  const Uint128 signBit = SignBit(f);
  const Uint128 sign = v.negative ? signBit : 0;
  Written w{};
  switch (v.kind) {
    case Kind::kZero:
      w.notes.zeroSignDropped = v.negative;
      w.pattern = 0;
      return w;
    case Kind::kNaN:
      w.notes.nanAsReserved = true;
      w.pattern = signBit;  // sign 1, exponent 0, fraction 0
      return w;
    case Kind::kInfinity:
      w.notes.overflowed = true;
      w.pattern = sign | LargestPattern(f);
      return w;
    case Kind::kFinite:
      break;
  }
  const int precision = f.fractionBits + 1;
  // The smallest normal, exponent field 1, is 0.1 x 2^(1 - bias) = 2^-bias.
  const int lowestQuantum = -f.bias - (precision - 1);
  const Rounded r = RoundBinary(v, precision, lowestQuantum, mode);
  if (r.m < Uint128{1} << f.fractionBits) {  // below the smallest normal: zero
    w.pattern = 0;
    return w;
  }
  const int field = r.q - lowestQuantum + 1;
  if (field > static_cast<int>(Ones(f.exponentBits))) {
    w.notes.overflowed = true;
    w.pattern = sign | LargestPattern(f);
    return w;
  }
  w.pattern = sign | static_cast<Uint128>(field) << f.fractionBits | (r.m & Ones(f.fractionBits));
  return w;
}

}  // namespace

const Definition* DefinitionNamed(std::string_view name) {
  for (const Definition& d : kDefinitions) {
    if (name == d.name) return &d;
  }
  return nullptr;
}

Read ReadPattern(const Definition& f, Uint128 p) {
  switch (f.family) {
    case Family::kIeee:
    case Family::kE4M3:
      return ReadIeee(f, p);
    case Family::kX87:
      return ReadX87(f, p);
    case Family::kHfp:
      return ReadHfp(f, p);
    case Family::kVax:
      break;
  }
  return ReadVax(f, p);
}

Written WritePattern(const Definition& f, const Number& v, Mode mode, bool saturate) {
  switch (f.family) {
    case Family::kIeee:
    case Family::kE4M3:
    case Family::kX87:
      return WriteIeee(f, v, mode, saturate);
    case Family::kHfp:
      return WriteHfp(f, v, mode);
    case Family::kVax:
      break;
  }
  return WriteVax(f, v, mode);
}

bool SaturationWrites(const Definition& f) {
  return f.family != Family::kHfp && f.family != Family::kVax;
}

Uint128 LargestPattern(const Definition& f) {
  switch (f.family) {
    case Family::kIeee:
      return (Ones(f.exponentBits) - 1) << f.fractionBits | Ones(f.fractionBits);
    case Family::kE4M3:  // S.1111.110
      return Ones(f.exponentBits) << f.fractionBits | (Ones(f.fractionBits) - 1);
    case Family::kX87:
      return (Ones(f.exponentBits) - 1) << (f.fractionBits + 1) | Ones(f.fractionBits + 1);
    case Family::kHfp:
      if (f.bytes == 16) {
        return Ones(63) << 64 | static_cast<Uint128>(0x7F - 14) << kHfpLongFractionBits |
               Ones(kHfpLongFractionBits);
      }
      return Ones(7 + f.fractionBits);
    case Family::kVax:
      break;
  }
  return Ones(f.exponentBits) << f.fractionBits | Ones(f.fractionBits);
}

namespace {

// The n bytes of up to 64 bits, the least significant first or last; n fixed, so that each byte
// is a shift by a constant and the bytes one store.
template <int n>
void WordBytes(std::uint64_t bits, bool bigEndian, std::uint8_t* value) {
  if (bigEndian) {
    for (int i = 0; i < n; ++i) value[n - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
  } else {
    for (int i = 0; i < n; ++i) value[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

// Of more than 64 bits, in two words: the low 8 bytes and the `n` - 8 above them.
template <int n>
void WideBytes(Uint128 p, bool bigEndian, std::uint8_t* value) {
  const int high = n - 8;
  WordBytes<8>(static_cast<std::uint64_t>(p), bigEndian, bigEndian ? value + high : value);
  WordBytes<high>(static_cast<std::uint64_t>(p >> 64), bigEndian, bigEndian ? value : value + 8);
}

// The n bytes of a value's bits, the most significant first or last.
void OrderedBytes(int n, bool bigEndian, Uint128 p, std::uint8_t* value) {
  const auto low = static_cast<std::uint64_t>(p);
  switch (n) {
    case 1:
      return WordBytes<1>(low, bigEndian, value);
    case 2:
      return WordBytes<2>(low, bigEndian, value);
    case 4:
      return WordBytes<4>(low, bigEndian, value);
    case 8:
      return WordBytes<8>(low, bigEndian, value);
    case 10:
      return WideBytes<10>(p, bigEndian, value);
    default:
      break;
  }
  WideBytes<16>(p, bigEndian, value);
}

// VAX's n bytes: the most significant 16-bit word first, each word's low byte first.
template <int n>
void VaxBytes(Uint128 p, std::uint8_t* bytes) {
  for (int w = 0; w < n / 2; ++w) {
    WordBytes<2>(static_cast<std::uint64_t>(p >> (16 * (n / 2 - 1 - w))), false, bytes + 2 * w);
  }
}

}  // namespace

void PatternToBytes(const Definition& f, bool bigEndian, Uint128 p, std::uint8_t* bytes) {
  const int n = f.family == Family::kX87 ? 10 : f.bytes;
  if (f.family == Family::kVax) {
    switch (n) {
      case 4:
        return VaxBytes<4>(p, bytes);
      case 8:
        return VaxBytes<8>(p, bytes);
      default:
        break;
    }
    return VaxBytes<16>(p, bytes);
  }
  const int padding = f.bytes - n;
  for (int i = 0; i < padding; ++i) (bigEndian ? bytes : bytes + n)[i] = 0;
  OrderedBytes(n, bigEndian, p, bigEndian ? bytes + padding : bytes);
}

Uint128 PatternFromBytes(const Definition& f, bool bigEndian, const std::uint8_t* bytes) {
  const int n = f.family == Family::kX87 ? 10 : f.bytes;
  Uint128 p = 0;
  if (f.family == Family::kVax) {
    for (int w = 0; w < n / 2; ++w) {
      const int low = 2 * (n / 2 - 1 - w);
      p |= static_cast<Uint128>(bytes[2 * w]) << (8 * low);
      p |= static_cast<Uint128>(bytes[2 * w + 1]) << (8 * (low + 1));
    }
    return p;
  }
  const std::uint8_t* value = bigEndian ? bytes + (f.bytes - n) : bytes;
  for (int i = 0; i < n; ++i)
    p |= static_cast<Uint128>(value[i]) << (8 * (bigEndian ? n - 1 - i : i));
  return p;
}

bool SameNumber(const Number& a, const Number& b) {
  // Apart: read as one word, the two fields of a Number just written wait for both stores.
  if (a.kind != b.kind) return false;
  if (a.negative != b.negative) return false;
  switch (a.kind) {
    case Kind::kZero:
    case Kind::kInfinity:
      return true;
    case Kind::kNaN:
      return a.nan == b.nan;
    case Kind::kFinite:
      break;
  }
  return CompareMagnitudes(a, b) == 0;
}

}  // namespace reference

}  // namespace kelvarin
