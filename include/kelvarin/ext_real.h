// CExtReal: the extended working value every conversion passes through.
#pragma once

#include <cstdint>

namespace kelvarin {

// A binary number (-1)^s x (1 + m_fraction / 2^64) x 2^(E - 16383), with E = 0 marking zero.
//
// IEEE loads are exact; an IEEE subnormal keeps its fraction under E = 0 so that GetDouble gives
// it back, and an infinity or NaN is carried as E = 0x43FF with its fraction. GetDouble truncates
// the fraction to 52 bits and quiets a signalling NaN; GetSingle rounds GetDouble's result to
// nearest, ties to even, on the processor's own conversion.
//
// System/360 loads are exact and read a characteristic of 0, or a fraction of 0, as positive
// zero. GetHfp64 and GetHfp32 truncate toward zero and write zero as the all-zero pattern; a
// magnitude of 2^252 or more (infinities included) is written as the largest magnitude of its
// sign, any NaN as the positive largest magnitude, and a magnitude below 2^-260 as zero.
//
// The conversions here and in recode.h compute the result of each case and select one instead of
// branching between them: the data is usually mixed, and such a branch would be mispredicted.
class CExtReal {
 public:
  CExtReal();
  virtual ~CExtReal();

  void Clear();

  void SetDouble(double value);
  void SetSingle(float value);
  double GetDouble() const;
  float GetSingle() const;

  void SetHfp64(std::uint64_t pattern);
  void SetHfp32(std::uint32_t pattern);
  std::uint64_t GetHfp64() const;
  std::uint32_t GetHfp32() const;

  // The raw fields, for tests and diagnostics.
  std::uint64_t Fraction() const { return m_fraction; }
  std::uint16_t SignExp() const { return m_signExp; }

 private:
  std::uint16_t Exponent() const;
  std::uint64_t Sign() const;
  void Assign(std::uint64_t sign, std::uint16_t exponent, std::uint64_t fraction);

  std::uint64_t m_fraction;  // bits after the leading 1, left-aligned
  std::uint16_t m_signExp;   // bit 15: sign; bits 0-14: exponent biased by 16383
};

}  // namespace kelvarin
