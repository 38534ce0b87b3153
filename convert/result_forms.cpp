// The texts of the five results, written from the working value and the decimal value.
#include "result_forms.h"

#include <bit>
#include <cstdint>

namespace kelvarin {

namespace {

// Inlined where the index is known, so that the batch mode's record has no dispatch.
[[gnu::always_inline]] inline char* Put(char* out, ResultIndex index, const CExtReal& value,
                                        double decimal, int wordOrder) {
  // System/360 text is in register order whatever the word order.
  switch (index) {
    case kResultDecimal:
      return PutDecimal(out, decimal);
    case kResultX86Double:
      return PutWords64(out, std::bit_cast<std::uint64_t>(value.GetDouble()), wordOrder);
    case kResultX86Single:
      return PutWords32(out, std::bit_cast<std::uint32_t>(value.GetSingle()), wordOrder);
    case kResultHfpLong:
      return PutWords64(out, value.GetHfp64(), kOrderRegister);
    case kResultHfpShort:
      return PutWords32(out, value.GetHfp32(), kOrderRegister);
  }
  return out;
}

}  // namespace

char* PutResult(char* out, ResultIndex index, const CExtReal& value, double decimal,
                int wordOrder) {
  return Put(out, index, value, decimal, wordOrder);
}

char* PutResults(char* out, char separator, const CExtReal& value, double decimal, int wordOrder) {
  static_assert(kResultDecimal == 0 && kResultHfpShort + 1 == kResultForms.size());
  out = Put(out, kResultDecimal, value, decimal, wordOrder);
  *out++ = separator;
  out = Put(out, kResultX86Double, value, decimal, wordOrder);
  *out++ = separator;
  out = Put(out, kResultX86Single, value, decimal, wordOrder);
  *out++ = separator;
  out = Put(out, kResultHfpLong, value, decimal, wordOrder);
  *out++ = separator;
  out = Put(out, kResultHfpShort, value, decimal, wordOrder);
  return out;
}

}  // namespace kelvarin
