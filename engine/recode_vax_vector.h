// The loops between VAX F and binary32 and between VAX G and binary64 written for AVX2 and
// AVX-512, where the processor has them and the loops asked for are vector ones.
#pragma once

#include <kelvarin/recode.h>
#include "recode_loop.h"

namespace kelvarin::recode {

// Null for another pair of formats, or where the loops asked for are not vector ones. `orders`
// as the IEEE side's: the VAX side has one layout.
Loop ChooseVaxVectorLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                         RecodeLoops loops);

}  // namespace kelvarin::recode
