// Life cycle and field access of the working value.
#include <kelvarin/ext_real.h>

#include "binary_formats.h"

namespace kelvarin {

using formats::Working;

CExtReal::CExtReal() {
  Clear();
}

CExtReal::~CExtReal() = default;

// Both fields at zero stand for positive zero: GetDouble gives +0.0.
void CExtReal::Clear() {
  m_fraction = 0;
  m_signExp = 0;
}

std::uint16_t CExtReal::Exponent() const {
  return m_signExp & Working::kExponentMask;
}

// Exactly 0 or 1, since GetHfp64 shifts the result straight into the pattern's sign position.
std::uint64_t CExtReal::Sign() const {
  return (m_signExp & Working::kSignBit) ? 1 : 0;
}

// Any nonzero sign sets the sign bit and exponent bits outside the mask are dropped; the fraction
// is stored unchecked, so callers pass it left-aligned without the leading 1.
void CExtReal::Assign(std::uint64_t sign, std::uint16_t exponent, std::uint64_t fraction) {
  m_fraction = fraction;
  m_signExp = static_cast<std::uint16_t>((sign ? Working::kSignBit : 0) |
                                         (exponent & Working::kExponentMask));
}

}  // namespace kelvarin
