// Explanation of one conversion: what was read, the working value, and for each of the four
// patterns its fields, class, exact value and what it lost against the working value.
#include "explain.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "binary_formats.h"
#include "c_locale.h"
#include "codec.h"
#include "format_report.h"
#include "number_text.h"
#include "pattern_fields.h"
#include "pattern_input.h"
#include "result_forms.h"

namespace kelvarin {

namespace {

using formats::Binary32;
using formats::Binary64;
using formats::HfpLong;
using formats::HfpShort;

// Hexadecimal digits of a 16-bit word (a group of the input text, the working value's sign and
// exponent) and of the working value's fraction.
constexpr int kWordDigits = 4;
// A System/360 digit is one hexadecimal digit, so its bit count divides the working fraction into
// the digits that HexDigits prints.
constexpr int kWorkingFractionDigits = formats::Working::kFractionBits / HfpLong::kDigitBits;

// binary64 fraction bits that binary32 drops from a NaN payload.
constexpr std::uint64_t kNanBitsBinary32Drops =
    (UINT64_C(1) << (Binary64::kFractionBits - Binary32::kFractionBits)) - 1;

// ---- the analysis, in exact numbers

struct NearbyPattern {
  // Has a value whenever Nearest made the entry, since candidates without one are passed over;
  // Report relies on this when it writes the exact text.
  PatternFields fields;
  ExactNumber difference;  // pattern - source
};

// What one reading or writing did to a number. The steps stand in the order they happened, and a
// result with nothing lost holds the single step kExact rather than an empty list.
struct LossFound {
  std::vector<Loss> steps;
  std::optional<ExactNumber> difference;  // result - source, where both are numbers
  // For a truncated or doubly rounded result: the pattern nearest to the source (ties to even).
  std::optional<NearbyPattern> nearest;
};

// Nothing lost; a difference of 0 where both sides are numbers.
LossFound Exact(bool numbers = true) {
  // Pass false for an infinity or a NaN: the step is still kExact, but the difference stays empty
  // because there is nothing to subtract.
  LossFound loss{{Loss::kExact}, std::nullopt, std::nullopt};
  if (numbers) loss.difference = ExactNumber{};
  return loss;
}

// A loss of a single step with no nearest pattern. The difference is left out where one side is
// not a number, as with an overflow to infinity.
LossFound Lost(Loss step, std::optional<ExactNumber> difference = std::nullopt) {
  return {{step}, std::move(difference), std::nullopt};
}

// False when either side has no number, so two infinities do not count as the same value. Callers
// therefore sort out infinities and NaNs before they ask.
bool SameValue(const PatternFields& f, const std::optional<ExactNumber>& v) {
  return f.value && v && *f.value == *v;
}

// Of the candidates, the one nearest to `target`; on a tie the one whose last bit is 0.
std::optional<NearbyPattern> Nearest(const std::vector<PatternFields>& candidates,
                                     const ExactNumber& target) {
  std::optional<NearbyPattern> best;
  for (const PatternFields& c : candidates) {
    // An infinity can turn up as the neighbour of the largest finite number; it has no value and
    // cannot be the nearest.
    if (!c.value) continue;
    const ExactNumber difference = *c.value - target;
    if (best) {
      const int order = Compare(difference.Abs(), best->difference.Abs());
      // On a tie an odd candidate is passed over and an even one replaces the best so far.
      // Neighbouring patterns differ in their last bit, so a tie between two of them gives the
      // even one whichever comes first in the list.
      if (order > 0 || (order == 0 && (c.pattern & 1) != 0)) continue;
    }
    best = NearbyPattern{c, difference};
  }
  return best;
}

// The result and the numbers one step above and below it. Both sides are needed because the caller
// does not work out on which side of the result the source lies. Past the largest finite number
// the step gives an infinity, which Nearest skips.
std::vector<PatternFields> Binary64Neighbours(double d) {
  return {DecodeBinary64(std::bit_cast<std::uint64_t>(d)),
          DecodeBinary64(std::bit_cast<std::uint64_t>(std::nextafter(d, INFINITY))),
          DecodeBinary64(std::bit_cast<std::uint64_t>(std::nextafter(d, -INFINITY)))};
}

// INFINITY is a float, so std::nextafter takes its float overload here and moves by one binary32
// step; with a double argument it would move by a far smaller binary64 step.
std::vector<PatternFields> Binary32Neighbours(float f) {
  return {DecodeBinary32(std::bit_cast<std::uint32_t>(f)),
          DecodeBinary32(std::bit_cast<std::uint32_t>(std::nextafter(f, INFINITY))),
          DecodeBinary32(std::bit_cast<std::uint32_t>(std::nextafter(f, -INFINITY)))};
}

// A truncated System/360 pattern and the next one of larger magnitude, if the format has it.
std::vector<PatternFields> HfpNeighbours(const PatternFields& truncated) {
  // Truncation leaves a magnitude no larger than the source's, so the source lies between this
  // pattern and the next larger one, and no smaller neighbour is needed.
  const bool isLong = truncated.format == ArrayFormat::kHfpLong;
  const int fractionBits = isLong ? HfpLong::kFractionBits : HfpShort::kFractionBits;
  std::uint64_t fraction = truncated.fraction + 1;
  std::uint64_t characteristic = truncated.exponentField;
  // The increment carried out of the fraction. For a short pattern, fraction FFFFFF becomes
  // 1000000, which does not fit; the same value is fraction 100000 with the characteristic one
  // higher, because one hexadecimal digit is worth one step of the exponent of 16.
  if (fraction >> fractionBits != 0) {
    // At the highest characteristic there is nothing larger to offer, and the truncated pattern is
    // the sole candidate.
    if (characteristic == HfpLong::kCharacteristicMask) return {truncated};
    fraction = UINT64_C(1) << (fractionBits - HfpLong::kDigitBits);  // 1 in the first digit
    ++characteristic;
  }
  const std::uint64_t signBit = isLong ? HfpLong::kSignMask : HfpShort::kSignMask;
  // Keeping the sign bit makes the neighbour larger in magnitude for negative numbers too. The
  // characteristic goes directly above the fraction, and the carry handled before this keeps the
  // two from overlapping.
  const std::uint64_t next =
      (truncated.pattern & signBit) | (characteristic << fractionBits) | fraction;
  if (isLong) return {truncated, DecodeHfpLong(next)};
  return {truncated, DecodeHfpShort(static_cast<std::uint32_t>(next))};
}

// What rounding the number that a decimal text spells to binary64 lost, and a note on it.
LossFound DecimalReadLoss(const NumberText& number, const PatternFields& read, const char*& note) {
  // Infinities and NaNs leave first because they have no exact number to compare. `note` is
  // assigned only where there is something to say, so the caller has to set it beforehand.
  switch (number.kind) {
    case NumberText::Kind::kInfinity:
      note = "the text names an infinity";
      return Exact(false);
    case NumberText::Kind::kNan:
      note = "the text names a NaN";
      return Exact(false);
    case NumberText::Kind::kFinite:
      break;
  }
  // The text is finite here, so a binary64 pattern without a value means that the number was too
  // large for the format.
  if (!read.value) return Lost(Loss::kOverflowedToInfinity);
  // Without an exact number the difference stays empty, and the class of the pattern alone decides
  // which step is reported.
  const std::optional<ExactNumber>& exact = number.exact;
  if (!exact) note = "the text has too many digits or too large an exponent to compare exactly";
  LossFound loss;
  if (exact) loss.difference = *read.value - *exact;
  // Equality is tested before the class, so that a text of 0, or one that spells a subnormal
  // exactly, is reported as exact and not as an underflow.
  if (exact && *read.value == *exact) {
    loss.steps = {Loss::kExact};
  } else if (read.kind == PatternClass::kZero) {
    loss.steps = {Loss::kUnderflowedToZero};
  } else if (read.kind == PatternClass::kSubnormal) {
    loss.steps = {Loss::kUnderflowedToSubnormal};
  } else {
    loss.steps = {Loss::kRoundedToNearestEven};
  }
  return loss;
}

// The read of a System/360 pattern: exact, but for the two ways a pattern reads as zero.
LossFound HfpReadLoss(const PatternFields& read) {
  // A fraction of 0 is worth zero whatever its characteristic, so the sign is all that can be lost
  // and the difference is 0.
  if (read.kind == PatternClass::kZero) {
    return read.sign != 0 ? Lost(Loss::kZeroSignDropped, ExactNumber{}) : Exact();
  }
  // The pattern has a nonzero fraction but is taken as zero, so the difference is 0 minus its
  // value. The short pattern 00100000 stands for 16^-65 and gives a difference of -16^-65.
  if (read.exponentField == 0) return Lost(Loss::kFlushedToZero, -*read.value);
  return Exact();
}

// Characteristic 0 is tested before the unnormalized class: such a pattern can have a leading zero
// digit as well, and the note that it is read exactly would then be untrue. An all-zero pattern
// gets no note.
const char* HfpReadNote(const PatternFields& read) {
  if (read.kind == PatternClass::kZero && read.exponentField != 0) {
    return "a fraction of 0 reads as positive zero";
  }
  if (read.kind != PatternClass::kZero && read.exponentField == 0) {
    return "characteristic 0 reads as positive zero";
  }
  if (read.kind == PatternClass::kUnnormalized) {
    return "unnormalized: read exactly, written back normalized";
  }
  return "";
}

// The order of the tests matters: the working value is checked for a number first, then the
// result, and after that both can be subtracted. A result without a number at that point comes
// from a finite working value that was too large.
LossFound Binary64Loss(const WorkingFields& w, const PatternFields& result, double d) {
  if (w.kind == WorkingClass::kSignallingNan) return Lost(Loss::kNanQuieted);
  if (!w.value) return Exact(false);  // infinity and quiet NaN come back as they are
  if (!result.value) return Lost(Loss::kOverflowedToInfinity);
  if (SameValue(result, w.value)) return Exact();
  // A small value that comes out as zero or as a subnormal is a truncation here too. The nearest
  // pattern is given even when it is the result itself, unlike in Binary32Loss, which gives it
  // only when it differs.
  return {{Loss::kTruncated}, *result.value - *w.value, Nearest(Binary64Neighbours(d), *w.value)};
}

// Judges the result in two stages, working value to binary64 and binary64 to binary32, so one
// conversion can report two steps. `d` has to be the binary64 result of the same working value as
// `s`.
LossFound Binary32Loss(const WorkingFields& w, const PatternFields& result, double d, float s) {
  LossFound loss;
  if (w.kind == WorkingClass::kSignallingNan) loss.steps.push_back(Loss::kNanQuieted);
  if (w.kind == WorkingClass::kSignallingNan || w.kind == WorkingClass::kQuietNan) {
    // The payload is cut when one of the low 29 bits of the binary64 pattern is set, 52 fraction
    // bits against 23. 7FF8000000000001 loses its last bit, while 7FF8000020000000 keeps all of
    // its payload.
    if ((std::bit_cast<std::uint64_t>(d) & kNanBitsBinary32Drops) != 0) {
      loss.steps.push_back(Loss::kNanPayloadTruncated);
    }
    // A quiet NaN whose dropped bits are all 0 comes through whole; without this line its list of
    // steps would be empty.
    if (loss.steps.empty()) loss.steps.push_back(Loss::kExact);
    return loss;
  }
  if (!w.value) return Exact(false);  // infinity
  // The binary32 result is the binary64 result, which truncates, rounded to nearest.
  const PatternFields asDouble = DecodeBinary64(std::bit_cast<std::uint64_t>(d));
  if (!SameValue(asDouble, w.value)) loss.steps.push_back(Loss::kTruncated);
  if (!result.value) {
    loss.steps.push_back(Loss::kOverflowedToInfinity);
    return loss;
  }
  // Compared with the binary64 value and not with the working value, so that what the truncation
  // lost is not counted again as rounding.
  if (!SameValue(result, asDouble.value)) {
    if (result.kind == PatternClass::kZero) {
      loss.steps.push_back(Loss::kUnderflowedToZero);
    } else if (result.kind == PatternClass::kSubnormal) {
      loss.steps.push_back(Loss::kUnderflowedToSubnormal);
    } else {
      loss.steps.push_back(Loss::kRoundedToNearestEven);
    }
  }
  if (loss.steps.empty()) return Exact();
  // The difference spans both stages, from the working value to the binary32 result.
  loss.difference = *result.value - *w.value;
  // Rounding alone gives the nearest pattern; rounding a truncated value may not.
  auto nearest = Nearest(Binary32Neighbours(s), *w.value);
  // A working value of 1 + 2^-24 + 2^-60 shows the case. Truncation to binary64 leaves 1 + 2^-24,
  // halfway between two binary32 numbers, and the tie goes to the even one, 1. The working value
  // itself is nearer to 1 + 2^-23, which is reported as the nearest.
  if (nearest && nearest->fields.pattern != result.pattern) loss.nearest = nearest;
  return loss;
}

// The formats have no infinities, NaNs or subnormals, so the class of the working value settles
// those cases before any arithmetic. Both widths share this function and the limits of HfpLong,
// since long and short have the same characteristic and differ in the length of the fraction.
LossFound HfpLoss(const WorkingFields& w, const PatternFields& result) {
  using enum WorkingClass;
  switch (w.kind) {
    case kQuietNan:
    case kSignallingNan:
      return Lost(Loss::kNanAsLargest);
    case kInfinity:
      return Lost(Loss::kClampedToLargest);
    case kZero:
      return w.sign != 0 ? Lost(Loss::kZeroSignDropped, ExactNumber{}) : Exact();
    case kSubnormal:
      return Lost(Loss::kFlushedToZero, -*w.value);
    case kNormal:
      break;
  }
  // A normal working value has both a value and an exponent, and a System/360 pattern is a number,
  // so these optionals can be read without a test.
  const ExactNumber difference = *result.value - *w.value;
  // Range is tested before precision: a value out of range also has a difference, but it was
  // clamped or became zero, and a neighbouring pattern would say nothing useful about it.
  if (*w.unbiasedExponent >= HfpLong::kBinaryExponentLimit) {
    return Lost(Loss::kClampedToLargest, difference);
  }
  if (*w.unbiasedExponent < HfpLong::kLowestBinaryExponent) {
    return Lost(Loss::kUnderflowedToZero, difference);
  }
  if (difference.IsZero()) return Exact();
  // For 0.1 loaded from binary64, the short result is 40199999. The digits cut off begin with 9,
  // more than half a unit, so the nearest pattern is the next one, 4019999A.
  return {{Loss::kTruncated}, difference, Nearest(HfpNeighbours(result), *w.value)};
}

// The write itself may be exact, but HfpReadLoss treats such a pattern as flushed to zero, so a
// round trip would lose the value.
const char* HfpNote(const PatternFields& result) {
  if (result.exponentField == 0 && result.fraction != 0) {
    return "characteristic 0: this pattern reads back as zero";
  }
  return "";
}

// ---- the record, in text

// The exact value, "-0" for a zero with its sign bit set.
std::string ExactText(const ExactNumber& value, unsigned sign) {
  if (value.IsZero()) return sign != 0 ? "-0" : "0";
  return value.Fixed();
}

// Optional parts stay empty when the pattern has none: an exponent, a NaN's payload, or the exact
// value of an infinity or NaN.
PatternReport Report(const PatternFields& f) {
  PatternReport r;
  r.format = FormatTitle(f.format);
  r.pattern = PatternText(f);
  r.ieee = IsIeee(f.format);
  r.sign = f.sign;
  r.exponentField = f.exponentField;
  r.exponentFieldHex = ExponentHex(f);
  r.exponentBase = ExponentBase(f.format);
  if (f.unbiasedExponent) r.exponent = *f.unbiasedExponent;
  r.fractionHex = FractionHex(f);
  r.kind = ClassName(f.kind);
  if (f.payload) r.payloadHex = PayloadHex(f);
  if (f.value) r.exact = ExactText(*f.value, f.sign);
  return r;
}

LossReport Report(const LossFound& loss) {
  LossReport r;
  r.steps = loss.steps;
  if (loss.difference) r.difference = loss.difference->SignedScientific();
  // The nearest pattern keeps its own difference from the source, so a reader can compare it with
  // the difference of the actual result.
  if (loss.nearest) {
    const PatternFields& n = loss.nearest->fields;
    r.nearest = NearestReport{PatternText(n), ExactText(*n.value, n.sign),
                              loss.nearest->difference.SignedScientific()};
  }
  return r;
}

WorkingReport Report(const WorkingFields& w) {
  WorkingReport r;
  r.sign = w.sign;
  r.exponentField = w.exponentField;
  r.exponentFieldHex = HexDigits(w.exponentField, kWordDigits);
  if (w.unbiasedExponent) r.exponent = *w.unbiasedExponent;
  r.fractionHex = HexDigits(w.fraction, kWorkingFractionDigits);
  r.kind = WorkingClassName(w.kind);
  if (w.value) r.exact = ExactText(*w.value, w.sign);
  return r;
}

// What the reading left: from the first character after `end` that is not white space.
void SetIgnored(ReadReport& r, std::size_t end) {
  while (end < r.text.size() && c_locale::IsSpace(r.text[end])) ++end;
  // Blanks alone after the number are not reported. Columns count from 1, which leaves 0 to mean
  // that nothing was ignored: in "1.5 kg" the reading ends at index 3, and "kg" is reported at
  // column 5.
  if (end < r.text.size()) {
    r.ignoredColumn = end + 1;
    r.ignored = r.text.substr(end);
  }
}

ReadReport ReadOfDecimal(const std::string& text, const InputReading& reading) {
  ReadReport r;
  r.text = text;
  const DecimalRead& read = reading.number;
  // The pattern shown is that of the binary64 number which the reading produced, not a second
  // conversion of the text.
  const PatternFields pattern = DecodeBinary64(std::bit_cast<std::uint64_t>(reading.decimal));
  r.pattern = Report(pattern);
  const char* note = "";
  if (read.read) {
    r.number = text.substr(read.span.begin, read.span.end - read.span.begin);
    r.numberColumn = read.span.begin + 1;
    // The same characters are evaluated again, this time exactly, and the binary64 pattern is held
    // against that value. `note` passes by reference and keeps its empty text unless the
    // comparison sets it.
    r.loss = Report(DecimalReadLoss(ValueOfNumberText(*r.number), pattern, note));
  } else {
    note = "no number read: counts as zero";
    r.loss = Report(Exact());
  }
  SetIgnored(r, read.span.end);
  r.note = note;
  return r;
}

// Explains an input of 16-bit hexadecimal words. The groups supply the text, columns and word
// numbers; the pattern is built from reading.words.
ReadReport ReadOfWords(const FormState& form, const InputReading& reading) {
  ReadReport r;
  r.text = form.m_strInput;
  const int count = InputWordCount(form);
  const int order = InputWordOrder(form);
  r.bits = count == kWords32 ? 32 : 64;
  r.order = order;
  for (int i = 0; i < reading.groups.count; ++i) {
    const GroupRead& g = reading.groups.groups[static_cast<std::size_t>(i)];
    r.groups.push_back({g.span.begin + 1, r.text.substr(g.span.begin, g.span.end - g.span.begin),
                        WordOfGroup(i, count, order), HexDigits(g.value, kWordDigits)});
  }
  // Groups that were not typed still have a place in the order, so the same mapping names the
  // words they would have filled. With three groups of a 64-bit pattern, the word belonging to the
  // fourth is listed.
  for (int i = reading.groups.count; i < count; ++i) {
    r.missingWords.push_back(WordOfGroup(i, count, order));
  }
  SetIgnored(r, reading.groups.end);

  const bool bits32 = count == kWords32;
  if (form.m_nInputType == kInputIntel) {
    // An IEEE pattern loses nothing on the way in, save a binary32 signalling NaN, which is
    // quieted. Infinities and other NaNs are exact but have no difference.
    const PatternFields read = bits32 ? DecodeBinary32(Pattern32(reading.words))
                                      : DecodeBinary64(Pattern64(reading.words));
    r.pattern = Report(read);
    // binary32 reaches the working value through the processor's conversion to binary64.
    r.loss =
        Report(bits32 && read.kind == PatternClass::kSignallingNan ? Lost(Loss::kNanQuieted)
                                                                   : Exact(read.value.has_value()));
    return r;
  }
  const PatternFields read =
      bits32 ? DecodeHfpShort(Pattern32(reading.words)) : DecodeHfpLong(Pattern64(reading.words));
  r.pattern = Report(read);
  r.loss = Report(HfpReadLoss(read));
  r.note = HfpReadNote(read);
  return r;
}

// `index` selects the label and key from kResultForms, so it has to name the same format as
// `fields`.
ResultReport ResultOf(int index, const PatternFields& fields, const LossFound& loss) {
  const ResultForm& form = kResultForms[static_cast<std::size_t>(index)];
  ResultReport r;
  r.label = form.label;
  r.key = form.key;
  r.fields = Report(fields);
  r.loss = Report(loss);
  return r;
}

}  // namespace

namespace {

// The working value and the four results, which every input shares.
void ExplainResults(Explanation& e, const CExtReal& value) {
  const WorkingFields working = DecodeWorking(value);
  e.working = Report(working);

  const double d = value.GetDouble();
  const PatternFields x64 = DecodeBinary64(std::bit_cast<std::uint64_t>(d));
  e.results[0] = ResultOf(kResultX86Double, x64, Binary64Loss(working, x64, d));
  // Infinities and NaNs get no shortest text, nor do the two System/360 results below; the field
  // stays empty for them.
  if (x64.value) e.results[0].shortest = ShortestDecimal(d);

  const float s = value.GetSingle();
  const PatternFields x32 = DecodeBinary32(std::bit_cast<std::uint32_t>(s));
  // Takes `d` as well, because the binary32 loss is judged by way of the binary64 result.
  e.results[1] = ResultOf(kResultX86Single, x32, Binary32Loss(working, x32, d, s));
  if (x32.value) e.results[1].shortest = ShortestDecimal(s);

  const PatternFields hl = DecodeHfpLong(value.GetHfp64());
  e.results[2] = ResultOf(kResultHfpLong, hl, HfpLoss(working, hl));
  e.results[2].note = HfpNote(hl);

  const PatternFields hs = DecodeHfpShort(value.GetHfp32());
  e.results[3] = ResultOf(kResultHfpShort, hs, HfpLoss(working, hs));
  e.results[3].note = HfpNote(hs);
}

// The groups of a pattern read by its format's width, numbered as words or bytes of it.
void SetPatternGroups(ReadReport& r, const PatternInputRead& read) {
  const Format& format = *read.format;
  const bool bytes = read.order == PatternOrder::kBytes;
  const int groupBits = bytes ? 8 : 16;
  const int digits = PatternGroupDigits(format, read.order);
  r.formatName = format.name;
  r.bytes = bytes;
  r.bits = 8 * static_cast<int>(format.size);
  // Byte order is recorded as register order here; r.bytes is what tells the two apart, so a
  // writer has to look at it first.
  r.order = read.order == PatternOrder::kMemory ? kOrderMemory : kOrderRegister;
  // When Explain has built this report, it did so from a reading whose groups were not set, so its
  // lists have to go before the real groups are entered.
  r.groups.clear();
  r.missingWords.clear();
  for (int i = 0; i < PatternGroupCount(format, read.order); ++i) {
    // Dividing the shift by the group's width numbers the groups from the least significant end: a
    // 16-bit group shifted by 48 is word 3, and a byte shifted by 56 is byte 7.
    const int number = PatternGroupShift(format, read.order, i) / groupBits;
    if (i >= read.groups.count) {
      r.missingWords.push_back(number);
      continue;
    }
    const GroupRead& g = read.groups.groups[static_cast<std::size_t>(i)];
    r.groups.push_back({g.span.begin + 1, r.text.substr(g.span.begin, g.span.end - g.span.begin),
                        number, HexDigits(g.value, digits)});
  }
  // SetIgnored writes only when some text is left over, so an earlier entry would survive if it
  // were not cleared first.
  r.ignored.clear();
  r.ignoredColumn = 0;
  SetIgnored(r, read.groups.end);
}

}  // namespace

Explanation Explain(const FormState& form, const InputReading& reading, const CExtReal& value) {
  Explanation e;
  e.wordOrder = form.m_nWordOrder;
  e.read = form.m_nInputType == kInputDecimal ? ReadOfDecimal(form.m_strInput, reading)
                                              : ReadOfWords(form, reading);
  // Has to come after the assignment above, which replaces the whole read report.
  e.read.inputType = form.m_nInputType;
  ExplainResults(e, value);
  return e;
}

Explanation ExplainPattern(const FormState& form, const PatternInputRead& read,
                           const CExtReal& value) {
  const Format& format = *read.format;
  // A copy, so that DialogInputOf can fill in its settings while the caller's form stays as it
  // was.
  FormState dialog = form;
  if (DialogInputOf(format, dialog)) {
    // The dialog's own formats: its reading's report, with the groups as they were read.
    InputReading reading;
    const auto image = static_cast<std::uint64_t>(read.image);
    for (std::size_t i = 0; i < reading.words.size(); ++i) {
      // Word 0 takes the lowest 16 bits. The image 3FF0000000000000 gives word 3 = 3FF0 and 0 in
      // words 0 to 2.
      reading.words[i] = static_cast<std::uint16_t>(image >> (16 * i));
    }
    Explanation e = Explain(dialog, reading, value);
    e.bytes = read.order == PatternOrder::kBytes;
    // Must follow Explain, whose report lists groups, missing words and ignored text from the bare
    // reading; this replaces them with what was typed.
    SetPatternGroups(e.read, read);
    return e;
  }
  Explanation e;
  e.wordOrder = form.m_nWordOrder;
  e.bytes = read.order == PatternOrder::kBytes;
  // Any type but decimal would make the JSON writer list groups; the format's own name, set by
  // SetPatternGroups, is shown in place of this one.
  e.read.inputType = kInputIntel;
  e.read.text = form.m_strInput;
  SetPatternGroups(e.read, read);
  e.read.pattern = ReportOfPattern(format, read.image);
  ExactSource source;
  source.value = recode::Decode(format, read.image);
  const Format& binary64 = FormatOf(ArrayFormat::kBinary64);
  // The working value is loaded from a binary64 number, so the loss of the reading is that of
  // writing the decoded value once to binary64.
  e.read.loss = LossOfWrite(binary64, WriteSource(binary64, source), source, true);
  e.read.note = "read as its value rounded to nearest binary64";
  ExplainResults(e, value);
  return e;
}

}  // namespace kelvarin
