// The fields of a format built like IEEE 754's, from its registry row, and the encode that the
// IEEE and x87 codecs share.
#pragma once

#include <cstdint>

#include <kelvarin/formats.h>
#include "exact_value.h"

namespace kelvarin::recode {

template <typename Int>
struct IeeeFieldsOf {
  int fractionBits;   // stored, below x87's integer bit
  int exponentShift;  // above the fraction and the integer bit
  int signShift;
  unsigned maxField;  // of infinities and NaNs
  Int fractionMask;
  Int quietBit;
  Int integerBit;  // x87's stored integer bit, 0 where it is hidden

  explicit IeeeFieldsOf(const Format& format)
      : fractionBits(format.fractionBits),
        exponentShift(format.fractionBits + (format.family == FormatFamily::kX87 ? 1 : 0)),
        signShift(exponentShift + format.exponentBits),
        maxField((1u << format.exponentBits) - 1),
        fractionMask((Int{1} << format.fractionBits) - 1),
        quietBit(Int{1} << (format.fractionBits - 1)),
        integerBit(format.family == FormatFamily::kX87 ? Int{1} << format.fractionBits : 0) {}
};

using IeeeFields = IeeeFieldsOf<Uint128>;

// One value written: the pattern, and the Outcome bits in `flags`. Of Uint128 and, for formats of
// up to 8 bytes, std::uint64_t.
template <typename Int>
Int EncodeIeeeOne(const Format& format, const IeeeFieldsOf<Int>& fields, Direction direction,
                  bool saturate, const ExactValueOf<Int>& value, std::uint32_t& flags);

}  // namespace kelvarin::recode
