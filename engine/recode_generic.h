// The recoding of any pair of formats through the exact value: decode, encode, count.
#pragma once

#include <cstddef>

#include <kelvarin/recode.h>

namespace kelvarin::recode {

// Recodes `elements` elements of checked arrays (see Recode) and adds their counts. The same
// format on both sides moves the bytes only.
void RecodeAnyPair(const RecodeSpec& recoding, const std::byte* in, std::byte* out,
                   std::size_t elements, RecodeCounts& counts);

// The same for layouts given, which need not be the registry's; the formats are decoded and
// encoded by the registry's rows of their ids.
void RecodeRows(const Format& from, const ElementLayout& inLayout, const Format& to,
                const ElementLayout& outLayout, Rounding rounding, bool saturate,
                const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts& counts);

}  // namespace kelvarin::recode
