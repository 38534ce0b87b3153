// The recoding loops whose target is System/360 long or short.
#include "recode_loop.h"
#include "recode_reads.h"
#include "recode_short_binary32.h"
#include "recode_writes.h"

namespace recode {

// Long holds every value of the other three exactly within its range, so both roundings give the
// same bits; short rounds, and a long source is cut to odd before it.
Loop ChooseHfpTargetLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                         bool vector) {
  const bool nearest = rounding == Rounding::kNearest;
  using enum ArrayFormat;
  using Truncated = ToHfpShort<Rounding::kTruncate>;
  using Rounded = ToHfpShort<Rounding::kNearest>;
  if (to == kHfpLong) {
    switch (from) {
      case kBinary64:
        return ChooseLoop<FromBinary64, ToHfpLong>(orders, vector);
      case kBinary32:
        return ChooseLoop<FromBinary32, ToHfpLong>(orders, vector);
      case kHfpShort:
        return ChooseLoop<FromHfpShort, ToHfpLong>(orders, vector);
      case kHfpLong:
        break;
    }
  } else if (to == kHfpShort) {
    switch (from) {
      case kBinary64:
        return nearest ? ChooseLoop<FromBinary64, Rounded>(orders, vector)
                       : ChooseLoop<FromBinary64, Truncated>(orders, vector);
      case kBinary32:
        return nearest ? ChooseKernelLoop<Binary32ToHfpShort<Rounding::kNearest>>(orders, vector)
                       : ChooseKernelLoop<Binary32ToHfpShort<Rounding::kTruncate>>(orders, vector);
      case kHfpLong:
        return nearest ? ChooseLoop<FromHfpLong<LongCut::kToOdd>, Rounded>(orders, vector)
                       : ChooseLoop<FromHfpLong<LongCut::kTruncate>, Truncated>(orders, vector);
      case kHfpShort:
        break;
    }
  }
  return nullptr;
}

}  // namespace recode
