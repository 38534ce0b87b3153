// Reference model of Recode: the value of the source and of the result compared exactly.
#include "reference_recode.h"

#include <algorithm>
#include <string_view>

#include "reference_arithmetic.h"
#include "reference_model.h"

namespace kelvarin {

namespace reference {

namespace {

// Recodes one element from one array format to another and reports, as a set of flags, what became
// of its value. A pair among the first four formats is read, written in the target format, then
// both patterns are decoded again by definition, so that loss in reading and loss in writing can
// be told apart. Any other pair takes the table-driven path through RecodeAny, which has the same
// read, write and read-back steps. Two predicates tell from one result whether another rounding or
// saturation setting could matter, and the flags of many elements can be summed into counters.
constexpr std::uint64_t kQuietBit = UINT64_C(1) << 51;  // of a binary64 NaN fraction

bool IsHfp(ArrayFormat format) {
  return format == ArrayFormat::kHfpLong || format == ArrayFormat::kHfpShort;
}

// Any format but kHfpLong gives 24, so callers first make sure that the format is a System/360
// one.
int HfpFractionBits(ArrayFormat format) {
  return format == ArrayFormat::kHfpLong ? 56 : 24;
}

// The mask drops the sign bit, which sits just above the seven characteristic bits.
std::uint64_t HfpCharacteristic(ArrayFormat format, std::uint64_t pattern) {
  return (pattern >> HfpFractionBits(format)) & 0x7F;
}

std::uint64_t HfpFraction(ArrayFormat format, std::uint64_t pattern) {
  return pattern & ((UINT64_C(1) << HfpFractionBits(format)) - 1);
}

// The value a pattern stands for by its format: a System/360 pattern with characteristic 0 is a
// number like any other and a fraction of 0 a zero with the sign bit; a NaN keeps its fraction
// as it is, signalling or not, placed as in binary64.
Value Defined(ArrayFormat format, std::uint64_t pattern) {
  Value v;
  switch (format) {
    case ArrayFormat::kBinary64:
      return FromBinary64(pattern);
    case ArrayFormat::kBinary32:
      if ((pattern & 0x7F800000) == 0x7F800000 && (pattern & 0x7FFFFF) != 0) {
        v.kind = Value::Kind::kNaN;
        v.negative = (pattern >> 31 & 1) != 0;
        v.nanFraction = (pattern & 0x7FFFFF) << 29;
        return v;
      }
      return FromBinary32(static_cast<std::uint32_t>(pattern));
    case ArrayFormat::kHfpLong:
    case ArrayFormat::kHfpShort:
    default:  // the others are not the dialog's
      break;
  }
  const int bits = HfpFractionBits(format);
  v.negative = (pattern >> (bits + 7) & 1) != 0;
  const std::uint64_t fraction = HfpFraction(format, pattern);
  // The sign is already set, so a short 0x80000000 comes out as a negative zero, where
  // FromHfpShort gives a positive one.
  if (fraction == 0) return v;
  v.kind = Value::Kind::kFinite;
  v.significand = fraction;
  // The fraction is held as an integer, hence the subtraction of its width. Short 0x41100000 has
  // characteristic 65 and fraction 2^20, so the exponent is 4 - 24 = -20 and the value 1.
  v.exponent = 4 * (static_cast<int>(HfpCharacteristic(format, pattern)) - 64) - bits;
  return v;
}

// The value as Kelvarin reads the pattern.
Value ReadAs(ArrayFormat format, std::uint64_t pattern) {
  // Unlike Defined, this loses information: System/360 patterns with characteristic 0 or fraction
  // 0 become positive zero, and binary32 NaNs become quiet.
  switch (format) {
    case ArrayFormat::kBinary64:
      return FromBinary64(pattern);
    case ArrayFormat::kBinary32:
      return FromBinary32(static_cast<std::uint32_t>(pattern));
    case ArrayFormat::kHfpLong:
      return FromHfpLong(pattern);
    case ArrayFormat::kHfpShort:
    default:  // the others are not the dialog's
      break;
  }
  return FromHfpShort(static_cast<std::uint32_t>(pattern));
}

std::uint64_t Write(ArrayFormat format, Rounding rounding, const Value& v) {
  const bool nearest = rounding == Rounding::kNearest;
  switch (format) {
    case ArrayFormat::kBinary64:
      return nearest ? ToBinary64Nearest(v) : ToBinary64(v);
    // The two roundings can differ even where both round to nearest at the end. For 8 + 2^-21 +
    // 2^-52 one rounding gives 8 + 2^-20, but the binary64 cut drops 2^-52, leaving a tie that
    // goes to the even 8.
    case ArrayFormat::kBinary32:
      // Truncation: the working value's binary32 read rounds its binary64 read.
      return nearest ? ToBinary32(v) : ToBinary32(FromBinary64(ToBinary64(v)));
    case ArrayFormat::kHfpLong:
      return nearest ? ToHfpLongNearest(v) : ToHfpLong(v);
    case ArrayFormat::kHfpShort:
    default:  // the others are not the dialog's
      break;
  }
  return nearest ? ToHfpShortNearest(v) : ToHfpShort(v);
}

// Zeros of opposite sign differ, and NaNs must agree in the whole fraction, quiet bit included.
// Finite values are compared by magnitude, not field by field, since one number can have several
// significand and exponent pairs.
bool SameValue(const Value& a, const Value& b) {
  if (a.kind != b.kind || a.negative != b.negative) return false;
  switch (a.kind) {
    case Value::Kind::kZero:
    case Value::Kind::kInfinity:
      return true;
    case Value::Kind::kNaN:
      return a.nanFraction == b.nanFraction;
    case Value::Kind::kFinite:
      break;
  }
  return CompareMagnitudes(a, b) == 0;
}

// The least magnitude that a System/360 target of `digits` digits writes as the largest one:
// 2^252 when truncating; to nearest, the midpoint between the largest magnitude and 2^252, which
// rounds up since the largest fraction is odd.
Value OverflowThreshold(ArrayFormat format, Rounding rounding) {
  const int digits = HfpFractionBits(format) / 4;
  Value v;
  v.kind = Value::Kind::kFinite;
  if (rounding == Rounding::kTruncate) {
    v.significand = 1;
    v.exponent = 252;
  } else {
    // For 6 digits this is (2^25 - 1) x 2^227 = 2^252 - 2^227, half a unit of 2^228 below 2^252.
    v.significand = (Uint128{1} << (4 * digits + 1)) - 1;
    v.exponent = 252 - 4 * digits - 1;
  }
  return v;
}

}  // namespace

Recoded RecodeElement(ArrayFormat from, ArrayFormat to, Rounding rounding, std::uint64_t pattern) {
  // Beyond the dialog's four, the model of every format.
  const auto dialogFormat = [](ArrayFormat f) { return static_cast<int>(f) < 4; };
  if (!dialogFormat(from) || !dialogFormat(to)) {
    const RecodedAny any = RecodeAny(*DefinitionNamed(FormatName(from)),
                                     *DefinitionNamed(FormatName(to)), rounding, false, pattern);
    return {static_cast<std::uint64_t>(any.pattern), any.kinds};
  }
  // The pattern is returned untouched, so a signalling NaN or an unnormalized number raises no
  // flag other than exact.
  if (from == to) {
    Kinds exact;
    exact.exact = true;
    return {pattern, exact};
  }
  const Value read = ReadAs(from, pattern);
  const std::uint64_t written = Write(to, rounding, read);
  const Value source = Defined(from, pattern);
  const Value result = Defined(to, written);

  using Kind = Value::Kind;
  // Taken from the value as read: a characteristic 0 number that was read as zero must not count
  // as an underflow later.
  const bool number = read.kind == Kind::kFinite;  // a number that is not 0
  Kinds k;
  // Compares what the patterns denote, not what was read. Short 0x00100000 is read and written as
  // zero, yet denotes a tiny number, so it is not exact.
  k.exact = SameValue(source, result);
  if (IsHfp(from)) {
    const std::uint64_t fraction = HfpFraction(from, pattern);
    // The smallest fraction whose first hexadecimal digit is not 0. Short 0x41080000 has fraction
    // 0x080000, below 0x100000, and is unnormalized.
    const std::uint64_t firstDigitOne = UINT64_C(1) << (HfpFractionBits(from) - 4);
    k.characteristicZeroRead = HfpCharacteristic(from, pattern) == 0 && fraction != 0;
    k.unnormalized = fraction != 0 && fraction < firstDigitOne;
  }
  k.zeroSignDropped = source.kind == Kind::kZero && source.negative && result.kind == Kind::kZero &&
                      !result.negative;
  k.nanAsLargest = source.kind == Kind::kNaN && IsHfp(to);
  if (source.kind == Kind::kNaN && result.kind == Kind::kNaN) {
    // The quiet bit is judged here alone and masked out of the payload comparison, so quieting by
    // itself is not a truncation. A binary64 NaN with fraction 1 written as binary32 sets both
    // flags: it turns quiet and loses its low 29 bits.
    k.nanQuieted = (source.nanFraction & kQuietBit) == 0 && (result.nanFraction & kQuietBit) != 0;
    k.nanPayloadTruncated = (source.nanFraction & ~kQuietBit) != (result.nanFraction & ~kQuietBit);
  }
  if (IsHfp(to)) {
    // The written pattern cannot settle this, because a clamped value and a genuine largest
    // magnitude look the same; the value read is compared with the threshold instead.
    k.overflowed = read.kind == Kind::kInfinity ||
                   (number && CompareMagnitudes(read, OverflowThreshold(to, rounding)) >= 0);
    // Happens for magnitudes from 2^-260 up to but not including 2^-256. ReadAs would take such a
    // pattern as zero.
    k.characteristicZeroWritten =
        HfpCharacteristic(to, written) == 0 && HfpFraction(to, written) != 0;
  } else {
    k.overflowed = number && result.kind == Kind::kInfinity;
  }
  k.underflowedToZero = number && result.kind == Kind::kZero;
  // Compared with the value read, so loss in reading is not counted as rounding. Overflow is
  // excluded because a clamp also leaves a finite result that differs.
  k.rounded = number && result.kind == Kind::kFinite && !k.overflowed && !SameValue(read, result);
  const std::uint64_t exponentField =
      to == ArrayFormat::kBinary64 ? (written >> 52 & 0x7FF) : (written >> 23 & 0xFF);
  // Requires rounding: 2^-149 goes to binary32 exactly and is not flagged, although its exponent
  // field is 0.
  k.underflowedToSubnormal = k.rounded && !IsHfp(to) && exponentField == 0;
  return {written, k};
}

namespace {

// Compares addresses, so the argument must be an element of kDefinitions itself, not a copy, and
// the four dialog formats must stay first in that table.
bool IsDialogFormat(const Definition& format) {
  return &format < reference::kDefinitions + 4;
}

bool Quiet(const Number& nan) {
  return (nan.nan & kQuietNan) != 0;
}

bool IeeeSubnormal(const Definition& format, Uint128 pattern) {
  if (format.family != Family::kIeee && format.family != Family::kE4M3 &&
      format.family != Family::kX87) {
    return false;
  }
  // The x87 format stores its integer bit between fraction and exponent, hence one more place. A
  // zero also has exponent field 0; the caller rules it out by testing for a rounded, finite
  // result first.
  const int shift = format.fractionBits + (format.family == Family::kX87 ? 1 : 0);
  return ((pattern >> shift) & ((Uint128{1} << format.exponentBits) - 1)) == 0;
}

bool HfpCharacteristicZeroWritten(const Definition& format, Uint128 pattern) {
  if (format.family != Family::kHfp) return false;
  // The low half of the 16-byte System/360 format has a sign and characteristic byte of its own,
  // so the leading characteristic is found at bit 120 rather than through fractionBits.
  const int top = format.bytes == 16 ? 120 : format.fractionBits;
  const Uint128 fraction = pattern & ((Uint128{1} << top) - 1);
  return ((pattern >> top) & 0x7F) == 0 && fraction != 0;
}

}  // namespace

RecodedAny RecodeAny(const Definition& from, const Definition& to, Rounding rounding, bool saturate,
                     Uint128 pattern) {
  // Only this overload has the shortcut. The one that takes a Read always writes the value anew,
  // even when both definitions are the same.
  if (&from == &to) {
    Kinds exact;
    exact.exact = true;
    return {pattern, exact};
  }
  return RecodeAny(from, to, rounding, saturate, ReadPattern(from, pattern));
}

// Taking a finished Read lets a caller try several roundings, saturation settings or targets on
// one pattern without reading it again.
RecodedAny RecodeAny(const Definition& from, const Definition& to, Rounding rounding, bool saturate,
                     const Read& read) {
  const Number& value = read.value;
  Written written;
  if (rounding == Rounding::kNearest) {
    written = WritePattern(to, value, Mode::kNearest, saturate);
  } else if (IsDialogFormat(from) && IsDialogFormat(to) &&
             std::string_view(to.name) == "binary32") {
    // The working value's binary32: its binary64, cut toward zero, rounded to nearest.
    const Definition& binary64 = *DefinitionNamed("binary64");
    // Saturation stays off for this intermediate step and applies only to the final write below.
    const Number cut =
        ReadPattern(binary64, WritePattern(binary64, value, Mode::kTruncate, false).pattern).value;
    written = WritePattern(to, cut, Mode::kNearest, saturate);
  } else {
    written = WritePattern(to, value, Mode::kTruncate, saturate);
  }
  // What the pattern denotes serves the comparisons with the source; read.value is what was
  // written and decides rounding, overflow and underflow.
  const Number& source = read.denoted;
  // Kept whole: copying a part out of a Read just built waits for every one of its stores.
  const Read back = ReadPattern(to, written.pattern);
  const Number& result = back.denoted;

  using Kind = Number::Kind;
  const bool number = value.kind == Kind::kFinite;
  Kinds k;
  k.exact = SameNumber(source, result);
  k.characteristicZeroRead = read.notes.characteristicZero;
  k.unnormalized = read.notes.unnormalized;
  k.invalidX87Read = read.notes.invalidX87;
  k.dirtyZeroRead = read.notes.dirtyZero;
  k.reservedOperandRead = read.notes.reservedOperand;
  k.zeroSignDropped = source.kind == Kind::kZero && source.negative && result.kind == Kind::kZero &&
                      !result.negative;
  k.nanAsLargest = value.kind == Kind::kNaN && to.family == Family::kHfp;
  k.nanAsReserved = written.notes.nanAsReserved;
  if (value.kind == Kind::kNaN && result.kind == Kind::kNaN) {
    k.nanQuieted = !Quiet(source) && Quiet(result);
    k.nanPayloadTruncated = (source.nan & ~kQuietNan) != (result.nan & ~kQuietNan);
  }
  // An overflow that does not end in an infinity, such as a clamp to a largest magnitude, shows
  // only in the writer's note.
  k.overflowed = written.notes.overflowed || (number && result.kind == Kind::kInfinity);
  k.saturated = written.notes.saturated;
  k.characteristicZeroWritten = HfpCharacteristicZeroWritten(to, written.pattern);
  k.underflowedToZero = number && result.kind == Kind::kZero;
  k.rounded = number && result.kind == Kind::kFinite && !k.overflowed && !SameNumber(value, result);
  k.underflowedToSubnormal = k.rounded && IeeeSubnormal(to, written.pattern);
  return {written.pattern, k};
}

// The second argument must come from a recode with saturate false. An infinity read counts too,
// even if no overflow was flagged.
bool SaturationChanges(const Read& read, const RecodedAny& unsaturated) {
  return unsaturated.kinds.overflowed || read.value.kind == Number::Kind::kInfinity;
}

// Expects the result of rounding to nearest. If a finite value came through it unchanged,
// truncation has nothing to cut. True means only that the results may differ: 1 + 2^-30 gives 1 in
// binary32 either way.
bool RoundingChanges(const Read& read, const RecodedAny& nearest) {
  switch (read.value.kind) {
    case Number::Kind::kZero:
    case Number::Kind::kNaN:
      return false;
    case Number::Kind::kInfinity:
      return true;
    case Number::Kind::kFinite:
      break;
  }
  const Kinds& k = nearest.kinds;
  return k.rounded || k.overflowed || k.underflowedToZero;
}

// Each flag adds 0 or 1, and one element may raise several, so the counters need not sum to
// elements. Short 0x41080000 to binary64 is both exact and unnormalized.
void AddTo(const Kinds& k, RecodeCounts& counts) {
  counts.elements += 1;
  counts.exact += k.exact;
  counts.rounded += k.rounded;
  counts.overflowed += k.overflowed;
  counts.underflowedToZero += k.underflowedToZero;
  counts.underflowedToSubnormal += k.underflowedToSubnormal;
  counts.characteristicZeroWritten += k.characteristicZeroWritten;
  counts.nanAsLargest += k.nanAsLargest;
  counts.nanQuieted += k.nanQuieted;
  counts.nanPayloadTruncated += k.nanPayloadTruncated;
  counts.zeroSignDropped += k.zeroSignDropped;
  counts.characteristicZeroRead += k.characteristicZeroRead;
  counts.unnormalized += k.unnormalized;
  counts.invalidX87Read += k.invalidX87Read;
  counts.dirtyZeroRead += k.dirtyZeroRead;
  counts.reservedOperandRead += k.reservedOperandRead;
  counts.nanAsReserved += k.nanAsReserved;
  counts.saturated += k.saturated;
}

}  // namespace reference

}  // namespace kelvarin
