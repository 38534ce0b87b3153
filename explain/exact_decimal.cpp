// Exact numbers of the form n x 2^a x 5^b and their decimal text, every digit of it.

// GCC 12 warns of overlapping copies inside std::string once cpp_int's str() is inlined; the
// copies do not overlap (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvarin {

namespace {

using Integer = ExactNumber::Integer;

Integer Scaled(const Integer& n, std::int64_t twos, std::int64_t fives) {
  Integer result = n;
  if (fives > 0) result *= boost::multiprecision::pow(Integer(5), static_cast<unsigned>(fives));
  if (twos > 0) result <<= static_cast<unsigned>(twos);
  return result;
}

std::string WithExponent(const std::string& digits, std::int64_t exponent) {
  // One digit before the point, the rest without trailing zeros after it.
  const std::size_t last = digits.find_last_not_of('0');
  std::string text(1, digits[0]);
  if (last != std::string::npos && last > 0) {
    text += '.';
    text.append(digits, 1, last);
  }
  text += exponent < 0 ? "e-" : "e+";
  text += std::to_string(exponent < 0 ? -exponent : exponent);
  return text;
}

}  // namespace

ExactNumber ExactNumber::Dyadic(bool negative, Integer magnitude, std::int64_t twos) {
  ExactNumber x;
  x.n_ = negative ? Integer(-magnitude) : std::move(magnitude);
  x.twos_ = twos;
  return x;
}

ExactNumber ExactNumber::Decimal(bool negative, Integer digits, std::int64_t tens) {
  ExactNumber x = Dyadic(negative, std::move(digits), tens);
  x.fives_ = tens;
  return x;
}

int ExactNumber::Sign() const {
  return n_ < 0 ? -1 : (n_ > 0 ? 1 : 0);
}

ExactNumber ExactNumber::Abs() const {
  return Sign() < 0 ? -*this : *this;
}

ExactNumber ExactNumber::operator-() const {
  ExactNumber x = *this;
  x.n_ = -x.n_;
  return x;
}

ExactNumber operator+(const ExactNumber& a, const ExactNumber& b) {
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  // Bring both to the smaller powers of 2 and 5, then add the integers.
  const std::int64_t twos = std::min(a.twos_, b.twos_);
  const std::int64_t fives = std::min(a.fives_, b.fives_);
  ExactNumber sum;
  sum.n_ = Scaled(a.n_, a.twos_ - twos, a.fives_ - fives) +
           Scaled(b.n_, b.twos_ - twos, b.fives_ - fives);
  sum.twos_ = twos;
  sum.fives_ = fives;
  return sum;
}

ExactNumber operator-(const ExactNumber& a, const ExactNumber& b) {
  return a + -b;
}

int Compare(const ExactNumber& a, const ExactNumber& b) {
  return (a - b).Sign();
}

void ExactNumber::DecimalDigits(std::string& digits, std::int64_t& k) const {
  k = std::max<std::int64_t>({0, -twos_, -fives_});
  const Integer magnitude = n_ < 0 ? Integer(-n_) : n_;
  digits = Scaled(magnitude, twos_ + k, fives_ + k).str();
}

std::string ExactNumber::Fixed() const {
  if (IsZero()) return "0";
  std::string digits;
  std::int64_t k = 0;
  DecimalDigits(digits, k);
  const auto places = static_cast<std::size_t>(k);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string text = Sign() < 0 ? "-" : "";
  text.append(digits, 0, digits.size() - places);
  if (places > 0) {
    std::string fraction = digits.substr(digits.size() - places);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty()) text += '.' + fraction;
  }
  return text;
}

std::string ExactNumber::Scientific() const {
  if (IsZero()) return "0";
  const std::string sign = Sign() < 0 ? "-" : "";
  if (twos_ == fives_) {
    // A power of ten: the digits are n's own, however large the exponent.
    const Integer magnitude = n_ < 0 ? Integer(-n_) : n_;
    const std::string digits = magnitude.str();
    return sign + WithExponent(digits, static_cast<std::int64_t>(digits.size()) - 1 + twos_);
  }
  std::string digits;
  std::int64_t k = 0;
  DecimalDigits(digits, k);
  return sign + WithExponent(digits, static_cast<std::int64_t>(digits.size()) - 1 - k);
}

ExactNumber::Binary ExactNumber::ToBinary(unsigned bits, std::int64_t limit) const {
  using boost::multiprecision::msb;
  Binary result;
  const Integer magnitude = n_ < 0 ? Integer(-n_) : n_;
  // log2 |x| to well within one: n's bits, the twos, the fives at log2(5) each.
  const auto nBits = static_cast<std::int64_t>(msb(magnitude)) + 1;
  const double log2 =
      static_cast<double>(nBits + twos_) + static_cast<double>(fives_) * std::log2(5.0);
  if (log2 > static_cast<double>(limit)) {
    result.range = Binary::Range::kAbove;
    return result;
  }
  if (log2 < -static_cast<double>(limit)) {
    result.range = Binary::Range::kBelow;
    return result;
  }
  // |x| = numerator / denominator x 2^twos, the fives on one side or the other.
  Integer numerator = magnitude;
  Integer denominator = 1;
  if (fives_ > 0)
    numerator *= boost::multiprecision::pow(Integer(5), static_cast<unsigned>(fives_));
  if (fives_ < 0)
    denominator = boost::multiprecision::pow(Integer(5), static_cast<unsigned>(-fives_));
  // A quotient of bits + 1 or bits + 2 bits, then cut to `bits`.
  const auto numeratorBits = static_cast<std::int64_t>(msb(numerator)) + 1;
  const auto denominatorBits = static_cast<std::int64_t>(msb(denominator)) + 1;
  const std::int64_t shift = static_cast<std::int64_t>(bits) + denominatorBits - numeratorBits + 1;
  if (shift > 0) numerator <<= static_cast<unsigned>(shift);
  if (shift < 0) denominator <<= static_cast<unsigned>(-shift);
  Integer quotient;
  Integer remainder;
  boost::multiprecision::divide_qr(numerator, denominator, quotient, remainder);
  const auto excess = static_cast<unsigned>(msb(quotient)) + 1 - bits;
  result.inexact = remainder != 0 || (quotient & ((Integer(1) << excess) - 1)) != 0;
  result.significand = quotient >> excess;
  result.exponent = twos_ - shift + static_cast<std::int64_t>(excess);
  return result;
}

std::string ExactNumber::SignedScientific() const {
  if (IsZero()) return "0";
  std::string text = Sign() > 0 ? "+" : "";
  return text += Scientific();
}

}  // namespace kelvarin
