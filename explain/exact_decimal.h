// Exact numbers of the form n x 2^a x 5^b and their decimal text, every digit of it.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>

namespace kelvarin {

// Every binary64, binary32, System/360 and working value is n x 2^a, and every decimal text is
// n x 10^b = n x 2^b x 5^b, so their differences are of the same form and their decimal
// expansions end. The exponents come from bit patterns or from texts whose size the caller
// bounds; aligning two numbers costs a power of 2 or 5 as large as their exponents differ.
class ExactNumber {
 public:
  using Integer = boost::multiprecision::cpp_int;

  ExactNumber() = default;
  // magnitude x 2^twos, negative when asked (a zero magnitude gives zero, without sign).
  static ExactNumber Dyadic(bool negative, Integer magnitude, std::int64_t twos);
  // digits x 10^tens.
  static ExactNumber Decimal(bool negative, Integer digits, std::int64_t tens);

  bool IsZero() const { return n_ == 0; }
  // -1, 0 or 1.
  int Sign() const;
  ExactNumber Abs() const;
  ExactNumber operator-() const;
  friend ExactNumber operator-(const ExactNumber& a, const ExactNumber& b);
  friend ExactNumber operator+(const ExactNumber& a, const ExactNumber& b);
  // -1, 0 or 1 as a is below, equal to or above b.
  friend int Compare(const ExactNumber& a, const ExactNumber& b);
  friend bool operator==(const ExactNumber& a, const ExactNumber& b) { return Compare(a, b) == 0; }

  // Fixed notation, every digit, no trailing zeros after the point and no point for an
  // integer: 0.1000000000000000055511151231257827021181583404541015625, -2.5, 0.
  std::string Fixed() const;
  // Every significant digit and a power of ten: 5.5511151231257827021181583404541015625e-18,
  // 1e+300, 0.
  std::string Scientific() const;
  // Scientific with a sign always shown ("+1.5e-8", "-2e+0"), and "0" for zero.
  std::string SignedScientific() const;

  // |x| (not 0) cut toward zero to `bits` significant bits, significand x 2^exponent with
  // 2^(bits-1) <= significand < 2^bits, or where |x| lies when it is beyond 2^+-limit: that is
  // judged from the exponents before any large power is made, so a text's exponent of 10^15
  // costs nothing.
  struct Binary {
    enum class Range { kWithin, kAbove, kBelow };
    Range range = Range::kWithin;
    Integer significand;
    std::int64_t exponent = 0;
    bool inexact = false;  // bits were cut
  };
  Binary ToBinary(unsigned bits, std::int64_t limit) const;

 private:
  // The digits of |n| x 10^-k for the smallest k >= 0 that makes it an integer, and k.
  void DecimalDigits(std::string& digits, std::int64_t& k) const;

  Integer n_;  // signed
  std::int64_t twos_ = 0;
  std::int64_t fives_ = 0;
};

}  // namespace kelvarin
