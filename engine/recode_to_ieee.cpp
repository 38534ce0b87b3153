// The recoding loops whose target is binary64 or binary32.
#include "recode_long_binary64.h"
#include "recode_loop.h"
#include "recode_reads.h"
#include "recode_short_binary32.h"
#include "recode_writes.h"

namespace kelvarin::recode {

// The System/360 long read for an IEEE target: to nearest, binary64 is the result; binary32 rounds
// again, so the long fraction is cut to odd first.
Loop ChooseIeeeTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                          RecodeLoops loops) {
  const bool nearest = rounding == Rounding::kNearest;
  using enum ArrayFormat;
  if (to == kBinary64) {
    switch (from) {
      case kBinary32:
        return ChooseLoop<FromBinary32, ToBinary64>(orders, loops);
      case kHfpShort:
        return ChooseLoop<FromHfpShort, ToBinary64>(orders, loops);
      case kHfpLong:
        return nearest ? ChooseKernelLoop<HfpLongToBinary64<LongCut::kNearest>>(orders, loops)
                       : ChooseKernelLoop<HfpLongToBinary64<LongCut::kTruncate>>(orders, loops);
      case kBinary64:
        break;
      default:  // the other formats have no kernel
        break;
    }
  } else if (to == kBinary32) {
    // binary64 and short: binary32 rounds an exact value in both roundings.
    switch (from) {
      case kBinary64:
        return ChooseLoop<FromBinary64, ToBinary32>(orders, loops);
      case kHfpShort:
        return ChooseKernelLoop<HfpShortToBinary32>(orders, loops);
      case kHfpLong:
        return nearest ? ChooseLoop<FromHfpLong<LongCut::kToOdd>, ToBinary32>(orders, loops)
                       : ChooseLoop<FromHfpLong<LongCut::kTruncate>, ToBinary32>(orders, loops);
      case kBinary32:
        break;
      default:  // the other formats have no kernel
        break;
    }
  }
  return nullptr;
}

}  // namespace kelvarin::recode
