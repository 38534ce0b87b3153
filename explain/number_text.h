// The exact value of the characters that the decimal reading took from a text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "exact_decimal.h"

namespace kelvarin {

// What the characters of a number spell.
struct NumberText {
  enum class Kind { kFinite, kInfinity, kNan };
  Kind kind = Kind::kFinite;
  bool negative = false;
  // The text's own value, for a finite number whose size the arithmetic can take: at most
  // kMaxSignificantDigits digits and an exponent of moderate size.
  std::optional<ExactNumber> exact;
};

// More significant digits than any binary64 needs (767) and few enough to hold exactly.
constexpr std::size_t kMaxSignificantDigits = 20000;

// `number` is what sscanf's "%lf" took: a sign, then decimal or hexadecimal digits with an
// optional exponent, or an infinity or NaN spelled out.
NumberText ValueOfNumberText(const std::string& number);

}  // namespace kelvarin
