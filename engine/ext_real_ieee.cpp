// Conversions between the working value and IEEE 754 binary64 and binary32.
#include <bit>

#include <kelvarin/ext_real.h>
#include "binary_formats.h"

namespace kelvarin {

using formats::Binary64;
using formats::Working;

void CExtReal::SetDouble(double value) {
  // Decode: the pattern is used unchanged, a signalling NaN included.
  const auto p = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t e = Binary64::Exponent(p);

  // Rebias: an exponent field of 0 (zero or subnormal) stays 0.
  const auto exponent = static_cast<std::uint16_t>(e == 0 ? 0 : e + Working::kBinary64Rebias);

  // Align: the 52 fraction bits move to the top; a subnormal keeps them so GetDouble can return it.
  Assign(Binary64::Sign(p), exponent, Binary64::Fraction(p) << Working::kBinary64FractionShift);
}

void CExtReal::SetSingle(float value) {
  // The processor's binary32 to binary64 conversion is exact and quiets a signalling NaN.
  SetDouble(static_cast<double>(value));
}

double CExtReal::GetDouble() const {
  // Rebias: only the low 11 bits are kept for a field that no load produces.
  const std::uint16_t exponentField = Exponent();
  const std::uint64_t e =
      exponentField == 0 ? 0 : (exponentField - Working::kBinary64Rebias) & Binary64::kExponentMax;

  // Truncate: the fraction to its first 52 bits.
  const std::uint64_t f = m_fraction >> Working::kBinary64FractionShift;

  // Pack: sign, exponent and fraction; a signalling NaN comes back quiet with its payload.
  std::uint64_t p = Binary64::Pack(Sign(), e, f);
  if (e == Binary64::kExponentMax && f != 0) p |= Binary64::kQuietBit;
  return std::bit_cast<double>(p);
}

float CExtReal::GetSingle() const {
  // The processor rounds to nearest, ties to even; overflow gives infinity, NaNs stay quiet.
  return static_cast<float>(GetDouble());
}

}  // namespace kelvarin
