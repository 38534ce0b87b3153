// Decimal text of any format, exactly: the shortest text that reads back to a pattern, and a
// decimal text rounded once to a format.
#include "exact_text.h"

#include "exact_number.h"

#include <algorithm>
#include <string_view>

#include <kelvarin/decimal_text.h>
#include <kelvarin/outcomes.h>
#include <kelvarin/strict_reading.h>
#include "codec.h"

namespace kelvarin {

namespace {

using recode::Direction;
using recode::ExactValue;
using recode::RegisterImage;
using recode::Uint128;
using Integer = ExactNumber::Integer;
using Class = ExactValue::Class;

// Bits kept of a number before the encode rounds it, a sticky bit below them: more than any
// format's significand (113 bits, System/360 extended's 112 and the three of its alignment) and
// two rounding bits, so that rounding once from them is rounding the exact number.
constexpr unsigned kKeptBits = 126;
// A binary exponent beyond every format's range and its subnormals (2^-16494 is binary128's
// least), far enough that the cut to kKeptBits does not bring a number back into it.
constexpr std::int64_t kFarExponent = 1 << 20;
// More significant digits than the shortest text of any format needs (binary128's 36, System/360
// extended's 35); beyond them the search takes every digit of the exact value.
constexpr std::size_t kDigitsEnough = 48;
// A write that does not give back the value: a characteristic of 0 reads as zero.
constexpr std::uint32_t kNotHeld =
    kRounded | kOverflowed | kUnderflowedToZero | kCharacteristicZeroWritten;

Integer IntegerOf(Uint128 x) {
  Integer n = static_cast<std::uint64_t>(x >> 64);
  n <<= 64;
  n += static_cast<std::uint64_t>(x);
  return n;
}

Uint128 Uint128Of(const Integer& n) {
  const Integer low = n & Integer(UINT64_C(0xFFFFFFFFFFFFFFFF));
  const Integer high = n >> 64;
  return Uint128{high.convert_to<std::uint64_t>()} << 64 | low.convert_to<std::uint64_t>();
}

// The exact number as the engine's value, cut to kKeptBits and its sticky bit.
ExactValue ValueOf(const ExactNumber& number) {
  ExactValue value;
  if (number.IsZero()) return value;
  value.kind = Class::kFinite;
  value.negative = number.Sign() < 0;
  const ExactNumber::Binary binary = number.ToBinary(kKeptBits, kFarExponent);
  switch (binary.range) {
    case ExactNumber::Binary::Range::kAbove:
      value.significand = 1;
      value.exponent = static_cast<int>(kFarExponent);
      break;
    case ExactNumber::Binary::Range::kBelow:
      value.significand = 1;
      value.exponent = -static_cast<int>(kFarExponent);
      break;
    case ExactNumber::Binary::Range::kWithin:
      value.significand = Uint128Of(binary.significand) << 1 | Uint128{binary.inexact};
      value.exponent = static_cast<int>(binary.exponent) - 1;
      break;
  }
  return value;
}

WrittenPattern Write(const Format& format, const ExactValue& value, Direction direction) {
  WrittenPattern written;
  written.image = recode::Encode(format, direction, value, written.flags);
  return written;
}

// A number's significant digits (no trailing zeros) and the power of ten of the first.
struct Digits {
  std::string digits;
  std::int64_t exponent = 0;
};

Digits DigitsOf(const ExactNumber& number) {
  // Scientific text: [-]d[.ddd]e[+-]x.
  const std::string text = number.Abs().Scientific();
  const std::size_t e = text.find('e');
  Digits d;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  d.exponent = std::stoll(text.substr(e + 1));
  return d;
}

ExactNumber NumberOf(bool negative, const Digits& d) {
  return ExactNumber::Decimal(negative, Integer(d.digits),
                              d.exponent - static_cast<std::int64_t>(d.digits.size()) + 1);
}

// The first `count` digits, cut, and the same plus one unit of the last.
Digits Cut(const Digits& d, std::size_t count) {
  Digits cut{d.digits.substr(0, count), d.exponent};
  cut.digits.erase(cut.digits.find_last_not_of('0') + 1);
  return cut;
}
Digits CutUp(const Digits& d, std::size_t count) {
  Digits up{d.digits.substr(0, count), d.exponent};
  std::size_t i = up.digits.size();
  while (i > 0 && up.digits[i - 1] == '9') up.digits[--i] = '0';
  if (i == 0) {
    up.digits.insert(0, 1, '1');
    ++up.exponent;
  } else {
    ++up.digits[i - 1];
  }
  up.digits.erase(up.digits.find_last_not_of('0') + 1);
  return up;
}

// std::to_chars' choice: fixed notation unless scientific is shorter.
std::string Notation(bool negative, const Digits& d) {
  const std::string& s = d.digits;
  const auto n = static_cast<std::int64_t>(s.size());
  std::string scientific(1, s[0]);
  if (n > 1) scientific += '.' + s.substr(1);
  const std::int64_t magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
  const std::string power = std::to_string(magnitude);
  scientific += d.exponent < 0 ? "e-" : "e+";
  if (power.size() < 2) scientific += '0';
  scientific += power;
  std::string fixed;
  if (d.exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + s;
  } else if (n <= d.exponent + 1) {
    fixed = s + std::string(static_cast<std::size_t>(d.exponent + 1 - n), '0');
  } else {
    const auto point = static_cast<std::size_t>(d.exponent + 1);
    fixed = s.substr(0, point) + '.' + s.substr(point);
  }
  const std::string& text = fixed.size() <= scientific.size() ? fixed : scientific;
  return negative ? '-' + text : text;
}

}  // namespace

std::optional<ExactNumber> ExactNumberOf(const ExactValue& value) {
  switch (value.kind) {
    case Class::kZero:
      return ExactNumber{};
    case Class::kFinite:
      return ExactNumber::Dyadic(value.negative, IntegerOf(value.significand), value.exponent);
    case Class::kInfinity:
    case Class::kNaN:
      break;
  }
  return std::nullopt;
}

std::optional<WrittenPattern> WriteNumber(const Format& format, const NumberText& number,
                                          Direction direction) {
  ExactValue value;
  value.negative = number.negative;
  switch (number.kind) {
    case NumberText::Kind::kInfinity:
      value.kind = Class::kInfinity;
      break;
    case NumberText::Kind::kNan:
      value.kind = Class::kNaN;
      value.quiet = true;
      break;
    case NumberText::Kind::kFinite:
      if (!number.exact) return std::nullopt;
      if (!number.exact->IsZero()) value = ValueOf(*number.exact);
      break;
  }
  return Write(format, value, direction);
}

std::optional<WrittenPattern> WriteText(const Format& format, const std::string& text,
                                        Direction direction) {
  if (!CheckWholeDecimal(text).whole) return std::nullopt;
  const TextSpan span = ReadDecimal(text).span;
  return WriteNumber(format, ValueOfNumberText(text.substr(span.begin, span.end - span.begin)),
                     direction);
}

std::string ShortestText(const Format& format, RegisterImage image) {
  const ExactValue value = recode::Decode(format, image);
  const char* sign = value.negative ? "-" : "";
  switch (value.kind) {
    case Class::kZero:
      return std::string(sign) + "0";
    case Class::kInfinity:
      return std::string(sign) + "inf";
    case Class::kNaN:
      return std::string(sign) + "nan";
    case Class::kFinite:
      break;
  }
  const ExactNumber exact = *ExactNumberOf(value);
  const Digits all = DigitsOf(exact);
  std::uint32_t flags = 0;
  const RegisterImage target = recode::Encode(format, Direction::kNearestEven, value, flags);
  if ((flags & kNotHeld) != 0) return Notation(value.negative, all);

  const auto readsBack = [&](const Digits& d) {
    return Write(format, ValueOf(NumberOf(value.negative, d)), Direction::kNearestEven).image ==
           target;
  };
  const auto fits = [&](std::size_t count) {
    return readsBack(Cut(all, count)) || readsBack(CutUp(all, count));
  };
  // Whether `count` digits suffice only grows with the count: the cut and the cut up of more
  // digits lie between those of fewer and the value, within the interval that reads back.
  std::size_t low = 1;
  std::size_t high = std::min(all.digits.size(), kDigitsEnough);
  if (!fits(high)) {
    low = high;
    high = all.digits.size();
  }
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (fits(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  const Digits down = Cut(all, low);
  const Digits up = CutUp(all, low);
  const bool downFits = readsBack(down);
  const bool upFits = readsBack(up);
  if (downFits && upFits) {
    // The nearer; on a tie the even last digit.
    const int nearer =
        Compare(exact.Abs() - NumberOf(false, down), NumberOf(false, up) - exact.Abs());
    // The last digit is 0 when the cut lost its trailing zeros.
    const bool downEven = down.digits.size() < low || (down.digits.back() - '0') % 2 == 0;
    return Notation(value.negative, nearer < 0 || (nearer == 0 && downEven) ? down : up);
  }
  return Notation(value.negative, downFits ? down : up);
}

}  // namespace kelvarin
