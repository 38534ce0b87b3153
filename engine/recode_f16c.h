// The loops between binary16 and binary32 on the processor's conversions (F16C), where it has
// them and the loops asked for are vector ones.
#pragma once

#include <kelvarin/recode.h>
#include "recode_loop.h"

namespace kelvarin::recode {

// Null where the processor or the loops asked for have no F16C.
Loop ChooseF16cWidenLoop(Orders orders, RecodeLoops loops);
Loop ChooseF16cNarrowLoop(Rounding rounding, Orders orders, RecodeLoops loops);

}  // namespace kelvarin::recode
