// The C interface over the library: the registry's rows, the outcome table and Recode and
// Convert, with plain values in and status codes out.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include <kelvarin/convert.h>
#include <kelvarin/decimal_text.h>
#include <kelvarin/formats.h>
#include <kelvarin/kelvarin.h>
#include <kelvarin/recode.h>
#include <kelvarin/word_text.h>
#include "kelvarin_version.h"

namespace kelvarin {
namespace {

// kv_recode writes counts->kinds by the row number of kOutcomeKinds, so a table with more rows
// than slots would write past the array.
static_assert(kOutcomeKinds.size() <= KV_KIND_SLOTS, "kv_counts has room for every kind");
// kv_recode returns a failed RecodeStatus cast straight to kv_status, and kv_status_text casts it
// back, so both enumerations must keep the same numbers.
static_assert(static_cast<int>(RecodeStatus::kPartialElement) == KV_PARTIAL_ELEMENT &&
              static_cast<int>(RecodeStatus::kOutputTooSmall) == KV_OUTPUT_TOO_SMALL &&
              static_cast<int>(RecodeStatus::kOverlap) == KV_OVERLAP);
// OrderOf casts the C number to ByteOrder, and kv_format_info_of hands a row's usual order out as
// a plain int.
static_assert(static_cast<int>(ByteOrder::kLittle) == KV_ORDER_LITTLE &&
              static_cast<int>(ByteOrder::kBig) == KV_ORDER_BIG);
// SpecOf casts the rounding without a table between the two, so a renumbering on either side has
// to stop the build.
static_assert(static_cast<int>(Rounding::kTruncate) == KV_ROUND_TRUNCATE &&
              static_cast<int>(Rounding::kNearest) == KV_ROUND_NEAREST);
// Families only travel outwards, as the int that kv_format_info_of stores.
static_assert(static_cast<int>(FormatFamily::kIeee) == KV_FAMILY_IEEE &&
              static_cast<int>(FormatFamily::kHfp) == KV_FAMILY_HFP &&
              static_cast<int>(FormatFamily::kX87) == KV_FAMILY_X87 &&
              static_cast<int>(FormatFamily::kVax) == KV_FAMILY_VAX);
// Each result's room holds its longest text and the NUL.
static_assert(sizeof(kv_convert_results::decimal) > kDecimalText);
static_assert(sizeof(kv_convert_results::x86_double) > kWordText64);
static_assert(sizeof(kv_convert_results::x86_single) > kWordText32);

// A format number is both an index into kFormats and the value cast to ArrayFormat; this check has
// to come before either use.
bool IsFormat(int format) {
  return format >= 0 && static_cast<std::size_t>(format) < kFormats.size();
}

// KV_ORDER_USUAL stands for the order that the given format usually has, so the format must
// already be known. On false, `result` is left as it was.
bool OrderOf(int order, ArrayFormat format, ByteOrder& result) {
  if (order == KV_ORDER_USUAL) {
    result = UsualOrder(format);
    return true;
  }
  // Checked before the cast, so that no ByteOrder is made from a number that names none.
  if (order != KV_ORDER_LITTLE && order != KV_ORDER_BIG) return false;
  result = static_cast<ByteOrder>(order);
  return true;
}

// Turns the C numbers into the library's types and returns false at the first one out of range. By
// then `spec` may be partly filled, so a caller must drop it on false.
bool SpecOf(const kv_recode_spec& c, RecodeSpec& spec) {
  if (!IsFormat(c.from_format) || !IsFormat(c.to_format)) return false;
  if (c.rounding != KV_ROUND_TRUNCATE && c.rounding != KV_ROUND_NEAREST) return false;
  spec.from = static_cast<ArrayFormat>(c.from_format);
  spec.to = static_cast<ArrayFormat>(c.to_format);
  spec.rounding = static_cast<Rounding>(c.rounding);
  // The orders come last because OrderOf reads spec.from and spec.to, set just above, to settle
  // KV_ORDER_USUAL.
  return OrderOf(c.from_order, spec.from, spec.fromOrder) &&
         OrderOf(c.to_order, spec.to, spec.toOrder);
}

// Bits must be exactly 64 or 32; a zero left in the field is refused, not taken as a default. Any
// nonzero `strict` counts as true.
bool OptionsOf(const kv_convert_options& c, ConvertOptions& options) {
  if (c.input < KV_INPUT_DECIMAL || c.input > KV_INPUT_NON_INTEL) return false;
  if (c.bits != 64 && c.bits != 32) return false;
  if (c.order != KV_WORDS_REGISTER && c.order != KV_WORDS_MEMORY) return false;
  options.input = static_cast<TextInput>(c.input);
  options.bits = c.bits == 32 ? PatternBits::k32 : PatternBits::k64;
  options.order = c.order == KV_WORDS_MEMORY ? TextWordOrder::kMemory : TextWordOrder::kRegister;
  options.strict = c.strict != 0;
  return true;
}

// Copies as much of `text` as fits, always ending with a NUL.
template <std::size_t kRoom>
void Put(char (&room)[kRoom], std::string_view text) {
  // One byte is kept for the NUL: a room of 8 takes at most 7 characters, and a longer text is cut
  // without an error.
  const std::size_t length = std::min(text.size(), kRoom - 1);
  std::memcpy(room, text.data(), length);
  room[length] = '\0';
}

}  // namespace
}  // namespace kelvarin

extern "C" {

int kv_format_count(void) {
  return static_cast<int>(kelvarin::kFormats.size());
}

// The number returned is the one the other calls take as a format; -1 stands for both a null and
// an unknown name, and IsFormat refuses it.
int kv_format_by_name(const char* name) {
  if (name == nullptr) return -1;
  const auto format = kelvarin::FormatNamed(name);
  return format ? static_cast<int>(*format) : -1;
}

// Both checks come before the first write, so `info` is unchanged unless KV_OK is returned.
kv_status kv_format_info_of(int format, kv_format_info* info) {
  if (info == nullptr) return KV_NULL_ARGUMENT;
  if (!kelvarin::IsFormat(format)) return KV_UNKNOWN_FORMAT;
  const kelvarin::Format& row = kelvarin::kFormats[static_cast<std::size_t>(format)];
  info->name = row.name;
  info->title = row.title;
  info->family = static_cast<int>(row.family);
  info->size = static_cast<int>(row.size);
  info->usual_order = static_cast<int>(row.usualOrder);
  return KV_OK;
}

int kv_kind_count(void) {
  return static_cast<int>(kelvarin::kOutcomeKinds.size());
}

// Returns null outside 0 to kv_kind_count() - 1, so a caller can also walk the keys until null.
const char* kv_kind_key(int kind) {
  if (kind < 0 || kind >= kv_kind_count()) return nullptr;
  return kelvarin::kOutcomeKinds[static_cast<std::size_t>(kind)].key;
}

// The inverse of kv_kind_key: the index found is also the slot of that kind in kv_counts. A null
// or unknown key gives -1.
int kv_kind_index(const char* key) {
  if (key == nullptr) return -1;
  for (int kind = 0; kind < kv_kind_count(); ++kind) {
    if (std::strcmp(key, kv_kind_key(kind)) == 0) return kind;
  }
  return -1;
}

kv_status kv_recode(const kv_recode_spec* spec, const void* in, size_t in_bytes, void* out,
                    size_t out_bytes, kv_counts* counts) {
  using namespace kelvarin;
  // A null array is accepted when its length is 0, so an empty recode needs no dummy buffer.
  // `counts` may be null too, and is then skipped.
  if (spec == nullptr || (in == nullptr && in_bytes > 0) || (out == nullptr && out_bytes > 0)) {
    return KV_NULL_ARGUMENT;
  }
  RecodeSpec recoding;
  if (!SpecOf(*spec, recoding)) return KV_UNKNOWN_FORMAT;
  RecodeCounts tally;
  // Recode counts into a local tally, so a failed call leaves the caller's counts as they were.
  const RecodeStatus status = Recode(recoding, {static_cast<const std::byte*>(in), in_bytes},
                                     {static_cast<std::byte*>(out), out_bytes}, tally);
  if (status != RecodeStatus::kDone) return static_cast<kv_status>(status);
  if (counts != nullptr) {
    // Added, not assigned: a caller can recode a long array in pieces and get the sum, as two
    // calls of 100 elements each raise `elements` by 200. The caller therefore has to zero the
    // struct before the first call.
    counts->elements += tally.elements;
    for (std::size_t kind = 0; kind < kOutcomeKinds.size(); ++kind) {
      // `count` is a pointer to the member of RecodeCounts that belongs to this row, so a new row
      // in the table is carried over with no change here.
      counts->kinds[kind] += tally.*kOutcomeKinds[kind].count;
    }
  }
  return KV_OK;
}

kv_status kv_convert(const char* text, size_t length, const kv_convert_options* options,
                     kv_convert_results* results) {
  using namespace kelvarin;
  if (options == nullptr || results == nullptr || (text == nullptr && length > 0)) {
    return KV_NULL_ARGUMENT;
  }
  ConvertOptions typed;
  // Option values that are not valid share this status with unknown formats. `results` is still
  // untouched at this point, and is cleared only after it.
  if (!OptionsOf(*options, typed)) return KV_UNKNOWN_FORMAT;
  *results = kv_convert_results{};
  // The length alone bounds the text, so it needs no NUL at its end; a null text, possible here
  // only with length 0, becomes an empty view.
  const ConvertResults converted = Convert(std::string_view(text ? text : "", length), typed);
  switch (converted.status) {
    case ConvertStatus::kEmpty:
      return KV_EMPTY;
    case ConvertStatus::kRejected:
      // After a rejection only the column and the reason are filled; the five result texts stay
      // empty from the clearing above.
      results->column = converted.column;
      Put(results->reason, converted.reason);
      return KV_REJECTED;
    case ConvertStatus::kConverted:
      break;
  }
  Put(results->decimal, converted.decimal);
  Put(results->x86_double, converted.x86Double);
  Put(results->x86_single, converted.x86Single);
  Put(results->hfp_long, converted.hfpLong);
  Put(results->hfp_short, converted.hfpShort);
  return KV_OK;
}

// The switch has no default, and a number from C that matches no case falls through to the last
// return, so the result is not null for an unknown status.
const char* kv_status_text(kv_status status) {
  switch (status) {
    case KV_OK:
    case KV_PARTIAL_ELEMENT:
    case KV_OUTPUT_TOO_SMALL:
    case KV_OVERLAP:
      // These four share their numbers with RecodeStatus, so the library's own wording serves for
      // them; the others exist only in the C interface.
      return kelvarin::StatusText(static_cast<kelvarin::RecodeStatus>(status));
    case KV_UNKNOWN_FORMAT:
      return "a format, byte order, rounding or option value that is not one";
    case KV_NULL_ARGUMENT:
      return "a null pointer where an array or a result was expected";
    case KV_EMPTY:
      return "an empty text: nothing to convert";
    case KV_REJECTED:
      return "the text is not one whole number";
  }
  return "unknown status";
}

const char* kv_version(void) {
  return KELVARIN_VERSION_TEXT;
}

}  // extern "C"
