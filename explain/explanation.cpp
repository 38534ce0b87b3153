// The names of the losses, for people and for JSON.
#include "explanation.h"

#include <iterator>

namespace kelvarin {

namespace {

// Gives each loss in the table two fixed spellings, a phrase for text lines and a key for JSON.
// LossName and LossKey both go through WordsOf, which uses the enumerator's value as the row
// number, and a compile-time check keeps rows and values in step.
struct LossWords {
  Loss loss;
  const char* name;  // for people
  const char* key;   // for JSON
};

// In the order of the enumeration, so a loss indexes its own row.
constexpr LossWords kLossWords[] = {
    {Loss::kExact, "exact", "exact"},
    {Loss::kTruncated, "truncated", "truncated"},
    {Loss::kRoundedToNearestEven, "rounded to nearest even", "rounded_to_nearest_even"},
    {Loss::kOverflowedToInfinity, "overflowed to infinity", "overflowed_to_infinity"},
    {Loss::kUnderflowedToZero, "underflowed to zero", "underflowed_to_zero"},
    {Loss::kUnderflowedToSubnormal, "underflowed to a subnormal", "underflowed_to_subnormal"},
    {Loss::kClampedToLargest, "clamped to the largest magnitude", "clamped_to_largest"},
    {Loss::kFlushedToZero, "flushed to zero", "flushed_to_zero"},
    {Loss::kZeroSignDropped, "sign of zero dropped", "zero_sign_dropped"},
    {Loss::kNanQuieted, "NaN quieted", "nan_quieted"},
    {Loss::kNanPayloadTruncated, "NaN payload truncated", "nan_payload_truncated"},
    {Loss::kNanAsLargest, "NaN written as the largest magnitude", "nan_as_largest"},
};

constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < std::size(kLossWords); ++i) {
    if (static_cast<std::size_t>(kLossWords[i].loss) != i) return false;
  }
  return true;
}
// The row count is tied to kNanAsLargest as the last row, so a row added after it needs this line
// changed too.
static_assert(RowsInEnumOrder() &&
              std::size(kLossWords) == static_cast<std::size_t>(Loss::kNanAsLargest) + 1);

// There is no range check: the loss must have a row above. The returned strings are literals, so
// callers may keep the pointers.
const LossWords& WordsOf(Loss loss) {
  return kLossWords[static_cast<std::size_t>(loss)];
}

}  // namespace

const char* LossName(Loss loss) {
  return WordsOf(loss).name;
}

const char* LossKey(Loss loss) {
  return WordsOf(loss).key;
}

}  // namespace kelvarin
