// The rules that the arrays given to Recode must keep, for every way of recoding them.
#pragma once

#include <cstddef>
#include <span>

#include <kelvarin/recode.h>

namespace kelvarin::recode {

// kDone when `in` and `out` make a recoding, else the rule they break.
RecodeStatus CheckArrays(const RecodeSpec& recoding, std::span<const std::byte> in,
                         std::span<std::byte> out);

}  // namespace kelvarin::recode
