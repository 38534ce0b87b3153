// The recoding of any pair of formats through the exact value: decode, encode, count.
#pragma once

#include <cstddef>

#include <kelvarin/recode.h>

namespace kelvarin::recode {

// Recodes `elements` elements of checked arrays (see Recode) and adds their counts. The same
// format on both sides moves the bytes only.
void RecodeGeneric(const RecodeSpec& recoding, const std::byte* in, std::byte* out,
                   std::size_t elements, RecodeCounts& counts);

}  // namespace kelvarin::recode
