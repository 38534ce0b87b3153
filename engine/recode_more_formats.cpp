// The recoding loops of the formats beyond the dialog's four: binary16 and bfloat16 with
// binary32, VAX F with binary32 and VAX G with binary64.
#include <bit>

#include "recode_bfloat16_vector.h"
#include "recode_f16c.h"
#include "recode_half.h"
#include "recode_loop.h"
#include "recode_vax.h"
#include "recode_vax_vector.h"

namespace kelvarin::recode {

namespace {

template <template <class, Rounding> class Kernel, class Format>
Loop ByRounding(Rounding rounding, Orders orders, RecodeLoops loops) {
  return rounding == Rounding::kNearest
             ? ChooseKernelLoop<Kernel<Format, Rounding::kNearest>>(orders, loops)
             : ChooseKernelLoop<Kernel<Format, Rounding::kTruncate>>(orders, loops);
}

}  // namespace

Loop ChooseMoreFormatsLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders,
                           RecodeLoops loops) {
  using enum ArrayFormat;
  // VAX elements have one layout, whatever the order asked: the kernels take them as
  // little-endian words.
  constexpr bool kBigHost = std::endian::native == std::endian::big;
  const Orders fromVax{kBigHost, orders.swapOut};
  const Orders toVax{orders.swapIn, kBigHost};
  if (from == kBinary16 && to == kBinary32) {
    const Loop f16c = ChooseF16cWidenLoop(orders, loops);
    return f16c != nullptr ? f16c : ChooseKernelLoop<WidenKernel<Binary16>>(orders, loops);
  }
  if (from == kBinary32 && to == kBinary16) {
    const Loop f16c = ChooseF16cNarrowLoop(rounding, orders, loops);
    return f16c != nullptr ? f16c : ByRounding<NarrowKernel, Binary16>(rounding, orders, loops);
  }
  if (from == kBfloat16 && to == kBinary32) {
    const Loop vector = ChooseBfloat16WidenLoop(orders, loops);
    return vector != nullptr ? vector : ChooseKernelLoop<WidenKernel<Bfloat16>>(orders, loops);
  }
  if (from == kBinary32 && to == kBfloat16) {
    const Loop vector = ChooseBfloat16NarrowLoop(rounding, orders, loops);
    return vector != nullptr ? vector : ByRounding<NarrowKernel, Bfloat16>(rounding, orders, loops);
  }
  if (const Loop vector = ChooseVaxVectorLoop(from, to, rounding, orders, loops)) return vector;
  if (from == kVaxF && to == kBinary32) {
    return ByRounding<VaxToIeee, formats::Binary32>(rounding, fromVax, loops);
  }
  if (from == kVaxG && to == kBinary64) {
    return ByRounding<VaxToIeee, formats::Binary64>(rounding, fromVax, loops);
  }
  // VAX holds every IEEE partner's value it has room for exactly: both roundings are one.
  if (from == kBinary32 && to == kVaxF) {
    return ChooseKernelLoop<IeeeToVax<formats::Binary32>>(toVax, loops);
  }
  if (from == kBinary64 && to == kVaxG) {
    return ChooseKernelLoop<IeeeToVax<formats::Binary64>>(toVax, loops);
  }
  return nullptr;
}

}  // namespace kelvarin::recode
