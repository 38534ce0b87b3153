// The inputs of the text sweeps, drawn from an item's own randomness with integer arithmetic
// only, so that both builds draw the same ones.
#include "random_inputs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <string_view>

#include "binary_formats.h"

namespace kelvarin {

using formats::Binary64;

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::string_view kBlanks = " \t\n\v\f\r";
// Bytes that a reader must not take for blanks: no-break space and NEL in Latin-1, the
// ideographic space in UTF-8, and a control character outside the C locale's white space.
constexpr std::array<std::string_view, 4> kFalseBlanks = {"\xA0", "\x85", "\xE3\x80\x80", "\x1C"};
// The characters that matter to the decimal reader, digits twice, and a few that do not.
constexpr std::string_view kDecimalAlphabet =
    "01234567890123456789..eEpPxXaAbBcCdDfFnNiItTyY+-() \t\n\v\f\r_,;g\xA0\xE3\x80\xEF\xBC\x91";
constexpr std::string_view kGroupAlphabet =
    "0123456789abcdefABCDEF  \t\n\v\f\rxX+-gG.,_\xE3\x80\xFF";
constexpr std::string_view kHexDigits = "0123456789abcdef";

char Pick(ItemRandom& rng, std::string_view from) {
  return from[rng.Below(from.size())];
}

template <std::size_t N>
std::string_view Pick(ItemRandom& rng, const std::array<std::string_view, N>& from) {
  return from[rng.Below(N)];
}

void PutFrom(ItemRandom& rng, std::string& text, std::string_view alphabet, int count) {
  for (int i = 0; i < count; ++i) text += Pick(rng, alphabet);
}

char AnyCase(ItemRandom& rng, char c) {
  return c >= 'a' && c <= 'z' && rng.OneIn(2) ? static_cast<char>(c - 'a' + 'A') : c;
}

// A length from low to high with about as many draws from each tenfold range: long texts are
// costly, so short ones of a class come more often.
std::size_t SpreadLength(ItemRandom& rng, std::size_t low, std::size_t high) {
  std::size_t top = low;
  while (top < high && !rng.OneIn(2)) top = std::min(high, top * 4);
  return static_cast<std::size_t>(
      rng.LongBetween(static_cast<long long>(low), static_cast<long long>(top)));
}

void PutBlanksBefore(ItemRandom& rng, std::string& text) {
  switch (rng.Below(10)) {
    case 0:
      text += ' ';
      break;
    case 1:
      PutFrom(rng, text, kBlanks, rng.Between(1, 5));
      break;
    case 2:
      text += Pick(rng, kFalseBlanks);
      break;
    default:
      break;
  }
}

void PutSign(ItemRandom& rng, std::string& text) {
  switch (rng.Below(6)) {
    case 0:
      text += '-';
      break;
    case 1:
      text += '+';
      break;
    default:
      break;
  }
}

void PutJunkAfter(ItemRandom& rng, std::string& text) {
  if (rng.OneIn(4)) PutFrom(rng, text, kDecimalAlphabet, rng.Between(1, 8));
}

// `count` significant decimal digits, the first not 0; some end in a run that puts the number
// at or next to a midpoint of its leading digits.
void PutSignificand(ItemRandom& rng, std::string& text, std::size_t count) {
  text += static_cast<char>('1' + rng.Below(9));
  if (count == 1) return;
  std::size_t random = count - 1;
  // A first digit and the one repeated after it; "5000…", the midpoint, twice as often.
  static constexpr std::array<std::string_view, 5> kTails = {"50", "49", "50", "99", "00"};
  const bool tail = rng.OneIn(3);
  if (tail) random = std::min<std::size_t>(random, static_cast<std::size_t>(rng.Between(0, 20)));
  for (std::size_t i = 0; i < random; ++i) text += static_cast<char>('0' + rng.Below(10));
  if (!tail) return;
  const std::string_view shape = Pick(rng, kTails);
  std::size_t left = count - 1 - random;
  if (left > 0) {
    text += shape[0];
    text.append(left - 1, shape[1]);
  }
  if (rng.OneIn(4)) text.back() = '1';  // just past the run's value
}

// An exponent of the given value: the letter in either case, a sign (or none, or "+" before a
// positive one), and digits, some with leading zeros.
void PutExponent(ItemRandom& rng, std::string& text, long long exponent, char letter) {
  text += AnyCase(rng, letter);
  if (exponent < 0) {
    text += '-';
  } else if (rng.OneIn(3)) {
    text += '+';
  }
  if (rng.OneIn(8)) text.append(static_cast<std::size_t>(rng.Between(1, 25)), '0');
  text += std::to_string(exponent < 0 ? -exponent : exponent);
}

// An exponent that stands for no particular value: beyond every format and beyond 2^63, at the
// 64-bit limits, or a letter and sign without digits.
void PutWildExponent(ItemRandom& rng, std::string& text, char letter) {
  text += AnyCase(rng, letter);
  switch (rng.Below(4)) {
    case 0:
    case 1:
      PutSign(rng, text);
      text += static_cast<char>('1' + rng.Below(9));
      for (int i = rng.Between(3, 40); i > 0; --i) text += static_cast<char>('0' + rng.Below(10));
      break;
    case 2: {
      static constexpr std::array<std::string_view, 8> kLimits = {
          "9223372036854775807",  "9223372036854775808",  "-9223372036854775808",
          "-9223372036854775809", "18446744073709551615", "18446744073709551616",
          "2147483648",           "-2147483649"};
      text += Pick(rng, kLimits);
      break;
    }
    default: {
      static constexpr std::array<std::string_view, 4> kEmpty = {"", "+", "-", "+-"};
      text += Pick(rng, kEmpty);
      break;
    }
  }
}

// The decimal magnitude the number is steered to: the whole range, the small numbers, the ends
// of the normals and subnormals, and beyond them.
long long TargetMagnitude(ItemRandom& rng) {
  switch (rng.Below(8)) {
    case 0:
    case 1:
    case 2:
      return rng.Between(-307, 308);
    case 3:
      return rng.Between(-8, 20);
    case 4:
      return rng.Between(300, 312);
    case 5:
      return rng.Between(-345, -300);
    case 6:
      return rng.Between(-2000, 2000);
    default:
      return rng.Between(-30, 30);
  }
}

// Places a point among the digits from `begin` to the end of the text, or none, and returns
// the number of digits after it.
std::size_t PlacePoint(ItemRandom& rng, std::string& text, std::size_t begin) {
  const std::size_t digits = text.size() - begin;
  std::size_t at = 0;
  switch (rng.Below(6)) {
    case 0:
      return 0;  // no point
    case 1:
      at = 0;
      break;
    case 2:
      at = digits;
      break;
    default:
      at = static_cast<std::size_t>(rng.LongBetween(0, static_cast<long long>(digits)));
      break;
  }
  text.insert(begin + at, 1, '.');
  return digits - at;
}

// Makes the digits from `begin` to the end of the text stand for their integer value x 10^scale:
// a point among them (or none) and the exponent that keeps that value; when `exact` is false,
// now and then no exponent or a wild one instead.
void PutScaledDigits(ItemRandom& rng, std::string& text, std::size_t begin, long long scale,
                     bool exact) {
  const std::size_t afterPoint = PlacePoint(rng, text, begin);
  const long long exponent = scale + static_cast<long long>(afterPoint);
  if (!exact && rng.OneIn(6)) return;
  if (!exact && rng.OneIn(10)) return PutWildExponent(rng, text, 'e');
  if (exponent != 0 || !rng.OneIn(2)) PutExponent(rng, text, exponent, 'e');
}

// A decimal number of `count` significant digits after `leading` zeros and before `trailing`
// ones, its value steered to a magnitude of TargetMagnitude's.
void PutDecimalNumber(ItemRandom& rng, std::string& text, std::size_t count, std::size_t leading,
                      std::size_t trailing) {
  const std::size_t begin = text.size();
  text.append(leading, '0');
  PutSignificand(rng, text, count);
  text.append(trailing, '0');
  const long long magnitude = TargetMagnitude(rng);
  PutScaledDigits(rng, text, begin,
                  magnitude - static_cast<long long>(count) + 1 - static_cast<long long>(trailing),
                  false);
}

std::size_t FewZeros(ItemRandom& rng) {
  return rng.OneIn(4) ? static_cast<std::size_t>(rng.Between(1, 30)) : 0;
}

// A natural number in limbs of nine decimal digits, least significant first, with room for every
// binary64 value and midpoint in full: 2^1024 has 309 digits, the midpoints near 2^-1074 768.
class Decimal {
 public:
  explicit Decimal(std::uint64_t n) {
    while (n != 0) {
      m_limbs[m_count++] = static_cast<std::uint32_t>(n % kBase);
      n /= kBase;
    }
  }
  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
      carry += static_cast<std::uint64_t>(m_limbs[i]) * factor;
      m_limbs[i] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
    while (carry != 0) {
      m_limbs[m_count++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }
  void Append(std::string& text) const {
    text += std::to_string(m_limbs[m_count - 1]);
    for (std::size_t i = m_count - 1; i-- > 0;) {
      const std::string limb = std::to_string(m_limbs[i]);
      text.append(kLimbDigits - limb.size(), '0');
      text += limb;
    }
  }

 private:
  static constexpr std::uint64_t kBase = 1'000'000'000;
  static constexpr std::size_t kLimbDigits = 9;
  std::array<std::uint32_t, 100> m_limbs{};
  std::size_t m_count = 0;
};

// Adds one unit in the last place to the digits from `begin`; a carry out of the first makes a
// new first digit.
void Increment(std::string& text, std::size_t begin) {
  for (std::size_t i = text.size(); i-- > begin;) {
    if (text[i] != '9') {
      ++text[i];
      return;
    }
    text[i] = '0';
  }
  text.insert(begin, 1, '1');
}

// A positive finite binary64 value m x 2^q, or the midpoint between it and the next, written in
// decimal in full, cut short, just above or padded with zeros: the texts where a reader's
// rounding is decided by the last of many digits.
void PutBinaryInDecimal(ItemRandom& rng, std::string& text) {
  int biased = 0;
  switch (rng.Below(4)) {
    case 0:
      biased = 0;
      break;
    case 1:
      biased = rng.Between(1, 60);
      break;
    case 2:
      biased = rng.Between(1990, 2046);
      break;
    default:
      biased = rng.Between(1, 2046);
      break;
  }
  std::uint64_t fraction = rng.Next() & Binary64::kFractionMask;
  if (rng.OneIn(8)) fraction = Binary64::kFractionMask;
  if (rng.OneIn(8)) fraction = 0;
  std::uint64_t m =
      biased == 0 ? std::max<std::uint64_t>(fraction, 1) : fraction | Binary64::kHiddenBit;
  int q = (biased == 0 ? 1 : biased) - Binary64::kExponentOffset;
  if (!rng.OneIn(3)) {
    m = 2 * m + 1;  // the midpoint
    --q;
  }
  Decimal digits(m);
  long long scale = 0;
  if (q >= 0) {
    for (int left = q; left > 0; left -= 29) {
      digits.Multiply(UINT32_C(1) << std::min(left, 29));
    }
  } else {
    // m x 2^q = m x 5^-q x 10^q
    static constexpr std::uint32_t kFive13 = 1220703125;  // 5^13
    int left = -q;
    for (; left >= 13; left -= 13) digits.Multiply(kFive13);
    for (; left > 0; --left) digits.Multiply(5);
    scale = q;
  }

  const std::size_t begin = text.size();
  text.append(FewZeros(rng), '0');
  const std::size_t first = text.size();
  digits.Append(text);
  const std::size_t count = text.size() - first;
  switch (rng.Below(6)) {
    case 0: {  // cut short: below the value, or at it when only zeros go
      const auto kept = static_cast<std::size_t>(rng.LongBetween(1, static_cast<long long>(count)));
      text.resize(first + kept);
      scale += static_cast<long long>(count - kept);
      break;
    }
    case 1: {  // cut short and one unit up: above the value
      const auto kept = static_cast<std::size_t>(rng.LongBetween(1, static_cast<long long>(count)));
      text.resize(first + kept);
      scale += static_cast<long long>(count - kept);
      Increment(text, first);
      break;
    }
    case 2: {  // a little above the value, far out
      const int zeros = rng.Between(0, 40);
      text.append(static_cast<std::size_t>(zeros), '0');
      text += '1';
      scale -= zeros + 1;
      break;
    }
    case 3: {  // the value with zeros after it
      const int zeros = rng.Between(1, 40);
      text.append(static_cast<std::size_t>(zeros), '0');
      scale -= zeros;
      break;
    }
    default:
      break;
  }
  PutScaledDigits(rng, text, begin, scale, true);
}

// The random bits of a fraction in a shape that matters: all, few or many ones, or none below
// some place.
Uint128 RandomBits(ItemRandom& rng, int bits) {
  const Uint128 random = static_cast<Uint128>(rng.Next()) << 64 | rng.Next();
  const Uint128 all = bits >= 128 ? ~Uint128{0} : (Uint128{1} << bits) - 1;
  switch (rng.Below(6)) {
    case 0:
      return all;
    case 1:
      return random & (static_cast<Uint128>(rng.Next()) << 64 | rng.Next()) & all;  // sparse
    case 2:
      return all & ~((Uint128{1} << rng.Between(0, std::max(0, bits - 1))) - 1);
    default:
      return random & all;
  }
}

// A hexadecimal float after its "0x": up to 30 significant digits with a point and a binary
// exponent steered to normal, subnormal, overflowing or far results, some with the bits below
// the result's last place at, just below or just above one half.
void PutHexFloat(ItemRandom& rng, std::string& text) {
  const int top = rng.OneIn(64) ? 127 : rng.Between(0, 119);  // the leading bit of the digits
  Uint128 digits = Uint128{1} << top | RandomBits(rng, top);
  long long leading = 0;  // the binary exponent of the result's leading bit
  switch (rng.Below(6)) {
    case 0:
      leading = rng.Between(-1022, 1023);
      break;
    case 1:
      leading = rng.Between(-1080, -1010);
      break;
    case 2:
      leading = rng.Between(1015, 1030);
      break;
    case 3:
      leading = rng.Between(-1200, 1200);
      break;
    case 4:
      leading = rng.Between(-5, 5);
      break;
    default:
      leading = (rng.OneIn(2) ? -1 : 1) * rng.LongBetween(2000, 1'000'000'000'000'000'000LL);
      break;
  }
  // Bits below the result's last place: 52 below the leading bit, or below 2^-1074.
  const long long dropped = std::max<long long>(top - Binary64::kFractionBits,
                                                top - leading + 1 - Binary64::kExponentOffset);
  if (dropped >= 1 && dropped <= top && rng.OneIn(2)) {
    const Uint128 half = Uint128{1} << (dropped - 1);
    const Uint128 below[] = {half, half - 1, half + 1, half | 1};
    digits = (digits & ~((half << 1) - 1)) | below[rng.Below(std::size(below))];
  }

  const std::size_t begin = text.size();
  text.append(rng.OneIn(4) ? static_cast<std::size_t>(rng.Between(1, 10)) : 0, '0');
  char hex[32];
  int count = 0;
  for (Uint128 d = digits; d != 0; d >>= 4) {
    hex[count++] = AnyCase(rng, kHexDigits[static_cast<std::size_t>(d & 0xF)]);
  }
  while (count > 0) text += hex[--count];
  // Now and then more digits than 128 bits hold, which only a sticky bit can stand for.
  const int extra = rng.OneIn(16) ? rng.Between(1, 200) : 0;
  PutFrom(rng, text, "0123456789abcdefABCDEF", extra);
  const auto afterPoint = static_cast<long long>(PlacePoint(rng, text, begin));
  // The digits as an integer have their leading bit at top + 4 x extra; the point and the
  // exponent move it to `leading`.
  const long long exponent = leading - top - 4LL * extra + 4 * afterPoint;
  switch (rng.Below(10)) {
    case 0:
      break;
    case 1:
      PutWildExponent(rng, text, 'p');
      break;
    default:
      PutExponent(rng, text, exponent, 'p');
      break;
  }
}

void PutWord(ItemRandom& rng, std::string& text, bool broken) {
  static constexpr std::array<std::string_view, 9> kWords = {
      "inf",        "infinity",        "nan", "nan(", "nan()", "nan(123)", "nan(abc_XYZ09)",
      "nan(0x1p3)", "infinityinfinity"};
  std::string_view word = Pick(rng, kWords);
  if (broken)
    word = word.substr(0, static_cast<std::size_t>(rng.Between(1, static_cast<int>(word.size()))));
  for (const char c : word) text += AnyCase(rng, c);
}

void PutBrokenStart(ItemRandom& rng, std::string& text) {
  static constexpr std::array<std::string_view, 34> kStarts = {
      "",    "-",     "+",    ".",     "-.",   "+.",    "0x",   "0X",   "-0x",
      "+0X", "0x.",   ".e5",  "e5",    "x1",   "0x.p1", "0xp1", "0x1p", "0x1p-",
      "1e",  "1e+",   "1e-",  "1.e",   ".1e",  "-.e1",  "0x+1", "+-1",  "--1",
      "++1", "0.0.0", "1..2", "1e1e1", "0xx1", "0x.8p", "00x1"};
  text += Pick(rng, kStarts);
}

}  // namespace

void RandomDecimalText(ItemRandom& rng, std::string& text) {
  text.clear();
  if (rng.OneIn(65536)) {
    // Rare and long: 10^4 to 10^6 digits, or as many zeros that an exponent makes up for.
    PutSign(rng, text);
    const std::size_t length = SpreadLength(rng, 10'000, 1'000'000);
    if (rng.OneIn(2)) {
      PutDecimalNumber(rng, text, length, FewZeros(rng), 0);
    } else {
      PutDecimalNumber(rng, text, static_cast<std::size_t>(rng.Between(1, 20)),
                       rng.OneIn(2) ? length : 0, rng.OneIn(2) ? length : 0);
    }
    PutJunkAfter(rng, text);
    return;
  }
  PutBlanksBefore(rng, text);
  // The shapes in 64ths: decimal numbers of 1-17, 16-20 and 20-800 digits, zeros that an
  // exponent makes up for, binary64 values and midpoints in decimal, hexadecimal floats, zeros,
  // inf and nan, their broken starts, other broken starts and random bytes.
  const std::uint64_t shape = rng.Below(64);
  if (shape >= 58) {
    PutFrom(rng, text, kDecimalAlphabet, rng.Between(0, 40));
    return;
  }
  PutSign(rng, text);
  if (shape < 14) {
    PutDecimalNumber(rng, text, static_cast<std::size_t>(rng.Between(1, 17)), FewZeros(rng),
                     FewZeros(rng));
  } else if (shape < 26) {
    PutDecimalNumber(rng, text, static_cast<std::size_t>(rng.Between(16, 20)), FewZeros(rng),
                     FewZeros(rng));
  } else if (shape < 30) {
    PutDecimalNumber(rng, text, SpreadLength(rng, 20, 800), FewZeros(rng), FewZeros(rng));
  } else if (shape < 32) {
    // "0.000…1e+400", "1000…0e-400"
    const std::size_t zeros = SpreadLength(rng, 30, 4000);
    PutDecimalNumber(rng, text, static_cast<std::size_t>(rng.Between(1, 20)),
                     rng.OneIn(2) ? zeros : 0, rng.OneIn(2) ? zeros : 0);
  } else if (shape < 40) {
    PutBinaryInDecimal(rng, text);
  } else if (shape < 48) {
    text += '0';
    text += AnyCase(rng, 'x');
    PutHexFloat(rng, text);
  } else if (shape < 50) {
    // "0", "-0.000", "0e99999", "000.", ".0e-5"
    const std::size_t begin = text.size();
    text.append(static_cast<std::size_t>(rng.Between(1, 40)), '0');
    PutScaledDigits(rng, text, begin, rng.Between(-400, 400), false);
  } else if (shape < 54) {
    PutWord(rng, text, false);
  } else if (shape < 56) {
    PutWord(rng, text, true);
  } else {
    PutBrokenStart(rng, text);
  }
  PutJunkAfter(rng, text);
}

std::vector<std::string> EdgeDecimalTexts() {
  std::vector<std::string> texts{
      "",
      " ",
      "1e",
      "1e+",
      "1E-",
      "infinit",
      "INFINITY",
      "-iNf",
      "nan(123)",
      "-nan",
      "0x",
      "0x.",
      "0x.p1",
      "0x1p",
      "-0x1.fffffffffffff8p1023",
      "0x1.fffffffffffff7ffp1023",
      "0x1p-1074",
      "0x1p-1075",
      "0x1.0000000000001p-1075",
      "0x04e0aE7c490Ad260p-1081",
      "5.762445326422463e+115",
      "-2.767812163830921e+78",
      "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "1e99999999999999999999",
      "0e99999999999999999999",
      "1e-99999999999999999999",
      "9007199254740993",
      "9007199254740993.0000000000000000000000000001",
  };
  texts.push_back("0." + std::string(20000, '0') + "1e20001");
  texts.push_back("0." + std::string(30000, '0') + "1e30001");
  texts.push_back("1" + std::string(25000, '0') + "e-25000");
  texts.push_back(std::string(1'000'000, '7'));
  return texts;
}

void RandomGroupText(ItemRandom& rng, std::string& text) {
  text.clear();
  if (rng.OneIn(4)) {
    PutFrom(rng, text, kGroupAlphabet, rng.Between(0, 30));
    return;
  }
  PutBlanksBefore(rng, text);
  for (int tokens = rng.Between(0, 6); tokens > 0; --tokens) {
    switch (rng.Below(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
        for (int i = rng.Between(1, 6); i > 0; --i) text += AnyCase(rng, Pick(rng, kHexDigits));
        break;
      case 5:
        text += '0';
        text += AnyCase(rng, 'x');
        for (int i = rng.Between(0, 5); i > 0; --i) text += AnyCase(rng, Pick(rng, kHexDigits));
        break;
      case 6:
        text += rng.OneIn(2) ? '-' : '+';
        for (int i = rng.Between(0, 5); i > 0; --i) text += AnyCase(rng, Pick(rng, kHexDigits));
        break;
      case 7: {
        static constexpr std::array<std::string_view, 6> kPrefixes = {"x",  "X",   "0x",
                                                                      "0X", "-0x", "+0"};
        text += Pick(rng, kPrefixes);
        break;
      }
      case 8: {
        static constexpr std::array<std::string_view, 6> kOthers = {
            "g", ".", ",", "_", "\xE3\x80\x80", "\xFF"};
        text += Pick(rng, kOthers);
        break;
      }
      default:
        text += '0';
        break;
    }
    switch (rng.Below(4)) {
      case 0:
        break;
      case 1:
        PutFrom(rng, text, kBlanks, rng.Between(1, 3));
        break;
      default:
        text += ' ';
        break;
    }
  }
}

std::uint64_t RandomFixedPattern(ItemRandom& rng) {
  const std::uint64_t sign = rng.Next() & Binary64::kSignMask;
  std::uint64_t fraction = static_cast<std::uint64_t>(RandomBits(rng, Binary64::kFractionBits));
  int biased = 0;
  switch (rng.Below(16)) {
    case 0:
    case 1:
    case 2:
    case 3:
      return rng.Next();
    case 4:
      biased = 0;  // zeros and subnormals
      break;
    case 5:
      biased = static_cast<int>(Binary64::kExponentMax);  // infinities and NaNs
      break;
    case 6:  // where the sixth decimal is decided
      biased = Binary64::kBias + rng.Between(-40, 0);
      break;
    case 7:  // far below it
      biased = rng.Between(1, Binary64::kBias - 40);
      break;
    case 8:  // around 2^64, where the integer part stops fitting a word
      biased = Binary64::kBias + rng.Between(50, 70);
      break;
    case 9:
      biased = Binary64::kBias + rng.Between(64, Binary64::kBias);
      break;
    case 10:
    case 11: {
      // k / 2^7 with k odd lies halfway between two sixth decimals; with its neighbours.
      const int bits = rng.Between(1, Binary64::kSignificandBits);
      const std::uint64_t k =
          (rng.Next() & ((UINT64_C(1) << bits) - 1)) | UINT64_C(1) | UINT64_C(1) << (bits - 1);
      const double tie = static_cast<double>(k) / 128.0;
      return sign | (std::bit_cast<std::uint64_t>(tie) +
                     static_cast<std::uint64_t>(rng.Between(0, 4)) - 2);
    }
    case 12:
    case 13: {
      // The binary64 nearest to n + (d + 1/2) / 10^6, and its neighbours.
      const std::uint64_t n = rng.Next() & ((UINT64_C(1) << rng.Between(0, 32)) - 1);
      const std::uint64_t d = rng.Below(1'000'000);
      const double midpoint = static_cast<double>(n * 2'000'000 + 2 * d + 1) / 2'000'000.0;
      return sign | (std::bit_cast<std::uint64_t>(midpoint) +
                     static_cast<std::uint64_t>(rng.Between(0, 4)) - 2);
    }
    case 14:
      biased = Binary64::kBias + rng.Between(-25, 25);
      break;
    default:
      biased = rng.Between(0, static_cast<int>(Binary64::kExponentMax));
      break;
  }
  return sign | static_cast<std::uint64_t>(biased) << Binary64::kFractionBits | fraction;
}

}  // namespace kelvarin
