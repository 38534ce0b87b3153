// The loops between bfloat16 and binary32 written for AVX2 and AVX-512, where the loops asked
// for are those.
#pragma once

#include <kelvarin/recode.h>
#include "recode_loop.h"

namespace kelvarin::recode {

// Null where the loops asked for are not vector ones.
Loop ChooseBfloat16WidenLoop(Orders orders, RecodeLoops loops);
Loop ChooseBfloat16NarrowLoop(Rounding rounding, Orders orders, RecodeLoops loops);

}  // namespace kelvarin::recode
