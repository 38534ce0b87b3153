// Explanation of one conversion: what was read, the working value, and for each of the four
// patterns its fields, class, exact value and what it lost against the working value.
#include "explain.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "binary_formats.h"
#include "conversion.h"
#include "decimal_text.h"
#include "word_text.h"

namespace {

// The long format holds magnitudes from 2^-260 up to, but excluding, 2^252.
constexpr int kHfpLowestExponent = -260;
constexpr int kHfpExponentLimit = 252;
constexpr unsigned kHfpLargestCharacteristic = 127;
constexpr int kHexDigitBits = 4;
// binary64 fraction bits that binary32 drops from a NaN payload.
constexpr std::uint64_t kNanBitsBinary32Drops = (UINT64_C(1) << 29) - 1;

// Nothing lost; a difference of 0 where both sides are numbers.
LossReport Exact(bool numbers = true) {
  LossReport loss{{Loss::kExact}, std::nullopt, std::nullopt};
  if (numbers) loss.difference = ExactNumber{};
  return loss;
}

bool SameValue(const PatternFields& f, const std::optional<ExactNumber>& v) {
  return f.value && v && *f.value == *v;
}

// Of the candidates, the one nearest to `target`; on a tie the one whose last bit is 0.
std::optional<NearbyPattern> Nearest(const std::vector<PatternFields>& candidates,
                                     const ExactNumber& target) {
  std::optional<NearbyPattern> best;
  for (const PatternFields& c : candidates) {
    if (!c.value) continue;
    const ExactNumber difference = *c.value - target;
    if (best) {
      const int order = Compare(difference.Abs(), best->difference.Abs());
      if (order > 0 || (order == 0 && (c.pattern & 1) != 0)) continue;
    }
    best = NearbyPattern{c, difference};
  }
  return best;
}

std::vector<PatternFields> Binary64Neighbours(double d) {
  return {DecodeBinary64(std::bit_cast<std::uint64_t>(d)),
          DecodeBinary64(std::bit_cast<std::uint64_t>(std::nextafter(d, INFINITY))),
          DecodeBinary64(std::bit_cast<std::uint64_t>(std::nextafter(d, -INFINITY)))};
}

std::vector<PatternFields> Binary32Neighbours(float f) {
  return {DecodeBinary32(std::bit_cast<std::uint32_t>(f)),
          DecodeBinary32(std::bit_cast<std::uint32_t>(std::nextafter(f, INFINITY))),
          DecodeBinary32(std::bit_cast<std::uint32_t>(std::nextafter(f, -INFINITY)))};
}

// A truncated System/360 pattern and the next one of larger magnitude, if the format has it.
std::vector<PatternFields> HfpNeighbours(const PatternFields& truncated) {
  const bool isLong = truncated.format == PatternFormat::kHfpLong;
  const int fractionBits =
      isLong ? formats::HfpLong::kFractionBits
             : formats::HfpLong::kFractionBits - formats::HfpShort::kShiftFromLong;
  std::uint64_t fraction = truncated.fraction + 1;
  std::uint64_t characteristic = truncated.exponentField;
  if (fraction >> fractionBits != 0) {
    if (characteristic == kHfpLargestCharacteristic) return {truncated};
    fraction = UINT64_C(1) << (fractionBits - kHexDigitBits);  // 1 in the first digit
    ++characteristic;
  }
  const std::uint64_t signBit = UINT64_C(1) << (PatternBits(truncated.format) - 1);
  const std::uint64_t next =
      (truncated.pattern & signBit) | (characteristic << fractionBits) | fraction;
  if (isLong) return {truncated, DecodeHfpLong(next)};
  return {truncated, DecodeHfpShort(static_cast<std::uint32_t>(next))};
}

// std::to_chars' shortest, checked against this program's own decimal reading.
template <typename Float>
std::string Shortest(Float value) {
  char buffer[64];
  using Bits = std::conditional_t<sizeof(Float) == 8, std::uint64_t, std::uint32_t>;
  const auto readsBack = [value](const char* text) {
    return std::bit_cast<Bits>(static_cast<Float>(ScanDecimal(text))) == std::bit_cast<Bits>(value);
  };
  char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
  *end = '\0';
  // The shortest for the format's own reading; binary32 is read through binary64 here, and a
  // second rounding could move it, so take more digits until it reads back.
  for (int precision = 0; !readsBack(buffer) && precision <= 17; ++precision) {
    end = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific,
                        precision)
              .ptr;
    *end = '\0';
  }
  return buffer;
}

ReadExplanation ExplainDecimalRead(const std::string& text, double read) {
  ReadExplanation r;
  r.decimal = ReadDecimalText(text);
  r.pattern = DecodeBinary64(std::bit_cast<std::uint64_t>(read));
  using Kind = DecimalReading::Kind;
  switch (r.decimal.kind) {
    case Kind::kNothing:
      r.note = "no number read: counts as zero";
      r.loss = Exact();
      return r;
    case Kind::kInfinity:
      r.note = "the text names an infinity";
      r.loss = Exact(false);
      return r;
    case Kind::kNan:
      r.note = "the text names a NaN";
      r.loss = Exact(false);
      return r;
    case Kind::kFinite:
      break;
  }
  const std::optional<ExactNumber>& exact = r.decimal.exact;
  if (!r.pattern.value) {
    r.loss.steps = {Loss::kOverflowedToInfinity};
    return r;
  }
  if (exact) r.loss.difference = *r.pattern.value - *exact;
  if (exact && *r.pattern.value == *exact) {
    r.loss.steps = {Loss::kExact};
  } else if (r.pattern.kind == PatternClass::kZero) {
    r.loss.steps = {Loss::kUnderflowedToZero};
  } else if (r.pattern.kind == PatternClass::kSubnormal) {
    r.loss.steps = {Loss::kUnderflowedToSubnormal};
  } else {
    r.loss.steps = {Loss::kRoundedToNearestEven};
  }
  if (!exact) r.note = "the text has too many digits or too large an exponent to compare exactly";
  return r;
}

ReadExplanation ExplainPatternRead(const FormState& form, const InputReading& in) {
  ReadExplanation r;
  const bool intel = form.m_nInputType == kInputIntel;
  const bool bits32 = form.m_nInputBits == kBits32;
  r.words = ReadWordsText(form.m_strInput, bits32 ? kWords32 : kWords64,
                          intel ? form.m_nWordOrder : kOrderRegister);
  if (intel) {
    r.pattern = bits32 ? DecodeBinary32(Pattern32(in.words)) : DecodeBinary64(Pattern64(in.words));
    // binary32 reaches the working value through the processor's conversion to binary64.
    r.loss = bits32 && r.pattern.kind == PatternClass::kSignallingNan
                 ? LossReport{{Loss::kNanQuieted}, std::nullopt, std::nullopt}
                 : Exact(r.pattern.value.has_value());
    return r;
  }
  r.pattern = bits32 ? DecodeHfpShort(Pattern32(in.words)) : DecodeHfpLong(Pattern64(in.words));
  if (r.pattern.kind == PatternClass::kZero) {
    r.loss = r.pattern.sign != 0 ? LossReport{{Loss::kZeroSignDropped}, ExactNumber{}, std::nullopt}
                                 : Exact();
    if (r.pattern.exponentField != 0) r.note = "a fraction of 0 reads as positive zero";
  } else if (r.pattern.exponentField == 0) {
    r.loss = {{Loss::kFlushedToZero}, -*r.pattern.value, std::nullopt};
    r.note = "characteristic 0 reads as positive zero";
  } else {
    r.loss = Exact();
    if (r.pattern.kind == PatternClass::kUnnormalized) {
      r.note = "unnormalized: read exactly, written back normalized";
    }
  }
  return r;
}

LossReport Binary64Loss(const WorkingFields& w, const PatternFields& result, double d) {
  if (w.kind == WorkingClass::kSignallingNan)
    return {{Loss::kNanQuieted}, std::nullopt, std::nullopt};
  if (!w.value) return Exact(false);  // infinity and quiet NaN come back as they are
  if (!result.value) return {{Loss::kOverflowedToInfinity}, std::nullopt, std::nullopt};
  if (SameValue(result, w.value)) return Exact();
  return {{Loss::kTruncated}, *result.value - *w.value, Nearest(Binary64Neighbours(d), *w.value)};
}

LossReport Binary32Loss(const WorkingFields& w, const PatternFields& result, double d, float s) {
  LossReport loss;
  if (w.kind == WorkingClass::kSignallingNan) loss.steps.push_back(Loss::kNanQuieted);
  if (w.kind == WorkingClass::kSignallingNan || w.kind == WorkingClass::kQuietNan) {
    if ((std::bit_cast<std::uint64_t>(d) & kNanBitsBinary32Drops) != 0) {
      loss.steps.push_back(Loss::kNanPayloadTruncated);
    }
    if (loss.steps.empty()) loss.steps.push_back(Loss::kExact);
    return loss;
  }
  if (!w.value) return Exact(false);  // infinity
  // Step 1 truncates to binary64, step 2 rounds that to binary32.
  const PatternFields asDouble = DecodeBinary64(std::bit_cast<std::uint64_t>(d));
  if (!SameValue(asDouble, w.value)) loss.steps.push_back(Loss::kTruncated);
  if (!result.value) {
    loss.steps.push_back(Loss::kOverflowedToInfinity);
    return loss;
  }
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
  loss.difference = *result.value - *w.value;
  // Rounding alone gives the nearest pattern; rounding a truncated value may not.
  auto nearest = Nearest(Binary32Neighbours(s), *w.value);
  if (nearest && nearest->fields.pattern != result.pattern) loss.nearest = nearest;
  return loss;
}

LossReport HfpLoss(const WorkingFields& w, const PatternFields& result) {
  using enum WorkingClass;
  switch (w.kind) {
    case kQuietNan:
    case kSignallingNan:
      return {{Loss::kNanAsLargest}, std::nullopt, std::nullopt};
    case kInfinity:
      return {{Loss::kClampedToLargest}, std::nullopt, std::nullopt};
    case kZero:
      return w.sign != 0 ? LossReport{{Loss::kZeroSignDropped}, ExactNumber{}, std::nullopt}
                         : Exact();
    case kSubnormal:
      return {{Loss::kFlushedToZero}, -*w.value, std::nullopt};
    case kNormal:
      break;
  }
  const ExactNumber difference = *result.value - *w.value;
  if (*w.unbiasedExponent >= kHfpExponentLimit)
    return {{Loss::kClampedToLargest}, difference, std::nullopt};
  if (*w.unbiasedExponent < kHfpLowestExponent)
    return {{Loss::kUnderflowedToZero}, difference, std::nullopt};
  if (difference.IsZero()) return Exact();
  return {{Loss::kTruncated}, difference, Nearest(HfpNeighbours(result), *w.value)};
}

std::string HfpNote(const PatternFields& result) {
  if (result.exponentField == 0 && result.fraction != 0) {
    return "characteristic 0: this pattern reads back as zero";
  }
  return {};
}

}  // namespace

namespace {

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
static_assert(RowsInEnumOrder() &&
              std::size(kLossWords) == static_cast<std::size_t>(Loss::kNanAsLargest) + 1);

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

std::string ShortestDecimal(double value) {
  return Shortest(value);
}
std::string ShortestDecimal(float value) {
  return Shortest(value);
}

Explanation Explain(const FormState& form) {
  Explanation e;
  CExtReal value;
  const InputReading in = ReadInput(form, value);
  e.working = DecodeWorking(value);
  if (form.m_nInputType == kInputDecimal) {
    e.read = ExplainDecimalRead(form.m_strInput, in.decimal);
  } else {
    e.read = ExplainPatternRead(form, in);
  }
  e.read.inputType = form.m_nInputType;
  e.read.text = form.m_strInput;

  const double d = value.GetDouble();
  const float s = value.GetSingle();
  ResultExplanation& x64 = e.results[0];
  x64 = {"x86_double", "intel 64", DecodeBinary64(std::bit_cast<std::uint64_t>(d)), {}, {}, {}};
  x64.loss = Binary64Loss(e.working, x64.fields, d);
  if (x64.fields.value) x64.shortest = ShortestDecimal(d);

  ResultExplanation& x32 = e.results[1];
  x32 = {"x86_single", "intel 32", DecodeBinary32(std::bit_cast<std::uint32_t>(s)), {}, {}, {}};
  x32.loss = Binary32Loss(e.working, x32.fields, d, s);
  if (x32.fields.value) x32.shortest = ShortestDecimal(s);

  ResultExplanation& hl = e.results[2];
  hl = {"hfp_long", "non-intel 64", DecodeHfpLong(value.GetHfp64()), {}, {}, {}};
  hl.loss = HfpLoss(e.working, hl.fields);
  hl.note = HfpNote(hl.fields);

  ResultExplanation& hs = e.results[3];
  hs = {"hfp_short", "non-intel 32", DecodeHfpShort(value.GetHfp32()), {}, {}, {}};
  hs.loss = HfpLoss(e.working, hs.fields);
  hs.note = HfpNote(hs.fields);
  return e;
}
