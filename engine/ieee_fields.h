// The fields of a format built like IEEE 754's, from its registry row, and the encode that the
// IEEE and x87 codecs share.
#pragma once

#include <cstdint>

#include <kelvarin/formats.h>
#include "exact_value.h"

namespace kelvarin::recode {

struct IeeeFields {
  int fractionBits;   // stored, below x87's integer bit
  int exponentShift;  // above the fraction and the integer bit
  int signShift;
  unsigned maxField;  // of infinities and NaNs
  Uint128 fractionMask;
  Uint128 quietBit;
  Uint128 integerBit;  // x87's stored integer bit, 0 where it is hidden

  explicit IeeeFields(const Format& format)
      : fractionBits(format.fractionBits),
        exponentShift(format.fractionBits + (format.family == FormatFamily::kX87 ? 1 : 0)),
        signShift(exponentShift + format.exponentBits),
        maxField((1u << format.exponentBits) - 1),
        fractionMask((Uint128{1} << format.fractionBits) - 1),
        quietBit(Uint128{1} << (format.fractionBits - 1)),
        integerBit(format.family == FormatFamily::kX87 ? Uint128{1} << format.fractionBits : 0) {}
};

// One value written: the pattern, and the Outcome bits in `flags`.
RegisterImage EncodeIeeeOne(const Format& format, const IeeeFields& fields, Direction direction,
                            bool saturate, const ExactValue& value, std::uint32_t& flags);

}  // namespace kelvarin::recode
