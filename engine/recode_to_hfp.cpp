// The recoding loops whose target is System/360 long or short.
#include "recode_long_binary64.h"
#include "recode_loop.h"
#include "recode_reads.h"
#include "recode_short_binary32.h"
#include "recode_writes.h"

namespace kelvarin::recode {

// Long holds every value of the other three exactly within its range, so both roundings give the
// same bits; short rounds, and a long source is cut to odd before it.
Loop ChooseHfpTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                         RecodeLoops loops) {
  const bool nearest = rounding == Rounding::kNearest;
  using enum ArrayFormat;
  using Truncated = ToHfpShort<Rounding::kTruncate>;
  using Rounded = ToHfpShort<Rounding::kNearest>;
  if (to == kHfpLong) {
    switch (from) {
      case kBinary64:
        return ChooseKernelLoop<Binary64ToHfpLong>(orders, loops);
      case kBinary32:
        return ChooseLoop<FromBinary32, ToHfpLong>(orders, loops);
      case kHfpShort:
        return ChooseLoop<FromHfpShort, ToHfpLong>(orders, loops);
      case kHfpLong:
        break;
      default:  // the other formats have no kernel
        break;
    }
  } else if (to == kHfpShort) {
    switch (from) {
      case kBinary64:
        return nearest ? ChooseLoop<FromBinary64, Rounded>(orders, loops)
                       : ChooseLoop<FromBinary64, Truncated>(orders, loops);
      case kBinary32:
        return nearest ? ChooseKernelLoop<Binary32ToHfpShort<Rounding::kNearest>>(orders, loops)
                       : ChooseKernelLoop<Binary32ToHfpShort<Rounding::kTruncate>>(orders, loops);
      case kHfpLong:
        return nearest ? ChooseLoop<FromHfpLong<LongCut::kToOdd>, Rounded>(orders, loops)
                       : ChooseLoop<FromHfpLong<LongCut::kTruncate>, Truncated>(orders, loops);
      case kHfpShort:
        break;
      default:  // the other formats have no kernel
        break;
    }
  }
  return nullptr;
}

}  // namespace kelvarin::recode
