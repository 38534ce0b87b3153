// Reports of a pattern of any format of the registry, and of writing a number into one.
#include "format_report.h"

#include <algorithm>
#include <bit>

#include <kelvarin/outcomes.h>
#include "codec.h"
#include "exact_number.h"
#include "exact_text.h"
#include "pattern_text.h"

namespace kelvarin {

namespace {

using recode::ExactValue;
using recode::RegisterImage;
using recode::Uint128;
using Class = ExactValue::Class;

// Describes a bit pattern of a registry format and names what was lost in writing a source into
// one. ReportOfPattern cuts the fields by the widths in the Format row and takes class and value
// from recode::Decode. For a conversion, WriteSource runs first, and its image and flags go to
// LossOfWrite or ReportOfShown with the same format and source.
constexpr int kDigitBits = 4;

std::string Hex(Uint128 value, int bits) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string text;
  // The digit count is rounded up and leading zeros stay: 11 bits give 3 digits, and 1 in 7 bits
  // gives "01". Zero bits give an empty string.
  for (int d = (bits + kDigitBits - 1) / kDigitBits - 1; d >= 0; --d) {
    text += kHexDigits[static_cast<unsigned>(value >> (kDigitBits * d)) & 0xF];
  }
  return text;
}

// Bits of the element's value, the sign the top one: an x87 element's 80 of 16 bytes, a System/
// 360 extended element's two long parts whole.
int ValueBits(const Format& format) {
  if (format.family == FormatFamily::kHfp) return 8 * static_cast<int>(format.size);
  const int integerBit = format.family == FormatFamily::kX87 ? 1 : 0;
  // For binary64 this is 1 + 11 + 0 + 52 = 64; for x87, whose integer bit is stored, 1 + 15 + 1 +
  // 63 = 80.
  return 1 + format.exponentBits + integerBit + format.fractionBits;
}

// Formats whose exponent field 0 holds the subnormals: the IEEE 754 kind.
bool HasSubnormals(const Format& format) {
  return format.family == FormatFamily::kIeee || format.family == FormatFamily::kX87;
}

Uint128 Ones(int bits) {
  // Shifting a 128-bit value by 128 is undefined, so the full mask is made apart.
  return bits >= 128 ? ~Uint128{0} : (Uint128{1} << bits) - 1;
}

std::string ClassOf(const Format& format, const ExactValue& v, unsigned field) {
  // Notes are tested before the kind, because these patterns decode to a plain zero or NaN and the
  // switch would hide how they were written.
  if ((v.notes & kInvalidX87Read) != 0) return "invalid x87 encoding, read as the indefinite NaN";
  if ((v.notes & kReservedOperandRead) != 0) return "reserved operand, read as the indefinite NaN";
  if ((v.notes & kDirtyZeroRead) != 0) return "dirty zero, read as zero";
  if ((v.notes & kCharacteristicZeroRead) != 0) return "characteristic 0, read as zero";
  switch (v.kind) {
    case Class::kZero:
      return "zero";
    case Class::kInfinity:
      return "infinity";
    case Class::kNaN:
      return v.quiet ? "quiet NaN" : "signalling NaN";
    case Class::kFinite:
      break;
  }
  if (format.family == FormatFamily::kHfp) {
    return (v.notes & kUnnormalized) != 0 ? "unnormalized" : "normalized";
  }
  return HasSubnormals(format) && field == 0 ? "subnormal" : "normal";
}

std::string ExactText(const ExactNumber& value, bool negative) {
  if (value.IsZero()) return negative ? "-0" : "0";
  return value.Fixed();
}

// What a decimal text's characters spell; no characters spell zero, as the reading takes them.
NumberText NumberOf(const ExactSource& source) {
  if (source.number.empty()) {
    NumberText zero;
    zero.exact = ExactNumber{};
    return zero;
  }
  return ValueOfNumberText(source.number);
}

std::optional<ExactNumber> SourceNumber(const ExactSource& source) {
  if (source.decimal) {
    const NumberText number = NumberOf(source);
    // Text for an infinity or NaN has no number to subtract, so no difference follows. A finite
    // text without an exact number falls back to source.value.
    if (number.kind != NumberText::Kind::kFinite) return std::nullopt;
    if (number.exact) return number.exact;
  }
  return ExactNumberOf(source.value);
}

// The write's own outcomes, each as the loss that it names.
void WriteSteps(const Format& format, const WriteOutcome& written, std::vector<Loss>& steps) {
  // The overflow flag doesn't tell what was stored, so the image is decoded to choose between
  // largest magnitude, NaN and infinity.
  const ExactValue result = recode::Decode(format, written.image);
  const std::uint32_t f = written.flags;
  if ((f & kNanQuieted) != 0) steps.push_back(Loss::kSignallingNanQuieted);
  if ((f & kNanPayloadTruncated) != 0) steps.push_back(Loss::kNanPayloadTruncated);
  if ((f & kNanAsLargest) != 0) steps.push_back(Loss::kNanAsLargest);
  if ((f & kNanAsReserved) != 0) steps.push_back(Loss::kNanAsReserved);
  // One step at most comes from this chain, the most specific first: an overflow that is also
  // flagged as rounded is reported as overflow alone.
  if ((f & kOverflowed) != 0) {
    steps.push_back(result.kind == Class::kFinite ? Loss::kClampedToLargest
                    : result.kind == Class::kNaN  ? Loss::kOverflowedToNan
                                                  : Loss::kOverflowedToInfinity);
  } else if ((f & kUnderflowedToZero) != 0) {
    steps.push_back(Loss::kUnderflowedToZero);
  } else if ((f & kUnderflowedToSubnormal) != 0) {
    steps.push_back(Loss::kUnderflowedToSubnormal);
  } else if ((f & kRounded) != 0) {
    // This name holds because WriteSource passes kNearestEven on both of its paths; another
    // direction there would need another loss here.
    steps.push_back(Loss::kRoundedToNearestEven);
  }
  if ((f & kCharacteristicZeroWritten) != 0) steps.push_back(Loss::kCharacteristicZeroWritten);
  if ((f & kZeroSignDropped) != 0) steps.push_back(Loss::kZeroSignDropped);
}

}  // namespace

PatternReport ReportOfPattern(const Format& format, RegisterImage image) {
  const ExactValue v = recode::Decode(format, image);
  const int bits = ValueBits(format);
  // The exponent field's lowest bit: 64 - 1 - 11 = 52 for binary64, 32 - 1 - 7 = 24 for System/360
  // short.
  const int fieldShift = bits - 1 - format.exponentBits;
  const auto field = static_cast<unsigned>(image >> fieldShift) & ((1u << format.exponentBits) - 1);
  PatternReport r;
  r.format = format.title;
  r.pattern = PatternText(format, PatternOrder::kRegister, image);
  r.ieee = format.family != FormatFamily::kHfp;
  r.sign = static_cast<unsigned>(image >> (bits - 1)) & 1;
  r.exponentField = field;
  r.exponentFieldHex = Hex(field, format.exponentBits);
  r.exponentBase = 1 << format.radixBits;
  if (v.kind == Class::kFinite) {
    // Subnormals share the exponent of field 1, so binary64 field 0 gives 1 - 1023 = -1022, not
    // -1023.
    const int biased =
        HasSubnormals(format) ? std::max(static_cast<int>(field), 1) : static_cast<int>(field);
    r.exponent = biased - format.bias;
  }
  // Bits between the exponent and the fraction are a second part's sign and exponent (System/360
  // extended's low long number): its fraction continues the first's.
  const bool twoParts = format.family == FormatFamily::kHfp && fieldShift > format.fractionBits;
  if (twoParts) {
    // For extended, fieldShift is 120 and fractionBits 112, so each part holds 64 - 8 = 56
    // fraction bits. The high 56 move up to close the gap left by the second sign and
    // characteristic, giving 28 digits.
    const int lowBits = 64 - (fieldShift - format.fractionBits);
    const Uint128 high = image >> 64 & Ones(fieldShift - 64);
    r.fractionHex = Hex(high << lowBits | (image & Ones(lowBits)), format.fractionBits);
  } else {
    // For x87 this span includes the stored integer bit, as the top bit of the first digit.
    r.fractionHex = Hex(image & Ones(fieldShift), fieldShift);
  }
  r.kind = ClassOf(format, v, field);
  if (v.kind == Class::kNaN && format.rules.hasNan) {
    const int payloadBits = format.fractionBits - 1;
    // The payload sits at the top of 128 bits, so binary64's 51 bits come down by 77. The test for
    // zero avoids a shift by 128.
    r.payloadHex = Hex(payloadBits > 0 ? v.payload >> (128 - payloadBits) : 0, payloadBits);
  }
  if (const std::optional<ExactNumber> exact = ExactNumberOf(v)) {
    r.exact = ExactText(*exact, r.sign != 0);
  }
  return r;
}

WriteOutcome WriteSource(const Format& format, const ExactSource& source) {
  if (source.decimal) {
    // The text's number is rounded straight into the target, not by way of source.value, which
    // could round twice. If WriteNumber returns nothing, the encode below takes over.
    if (const auto written =
            WriteNumber(format, NumberOf(source), recode::Direction::kNearestEven)) {
      return {written->image, written->flags};
    }
  }
  WriteOutcome out;
  out.image = recode::Encode(format, recode::Direction::kNearestEven, source.value, out.flags);
  return out;
}

LossReport LossOfWrite(const Format& format, const WriteOutcome& written, const ExactSource& source,
                       bool withReadNotes) {
  LossReport r;
  if (withReadNotes) {
    const std::uint32_t notes = source.value.notes;
    if ((notes & kUnnormalized) != 0) r.steps.push_back(Loss::kUnnormalized);
    if ((notes & kCharacteristicZeroRead) != 0) r.steps.push_back(Loss::kCharacteristicZeroRead);
    if ((notes & kInvalidX87Read) != 0) r.steps.push_back(Loss::kInvalidX87Read);
    if ((notes & kDirtyZeroRead) != 0) r.steps.push_back(Loss::kDirtyZeroRead);
    if ((notes & kReservedOperandRead) != 0) r.steps.push_back(Loss::kReservedOperandRead);
  }
  WriteSteps(format, written, r.steps);
  // Runs after the read notes and write steps are in, so kExact stands only alone.
  if (r.steps.empty()) r.steps.push_back(Loss::kExact);
  const std::optional<ExactNumber> from = SourceNumber(source);
  const std::optional<ExactNumber> result = ExactNumberOf(recode::Decode(format, written.image));
  if (from && result) r.difference = (*result - *from).SignedScientific();
  return r;
}

ResultReport ReportOfShown(const Format& format, const WriteOutcome& written,
                           const ExactSource& source) {
  ResultReport r;
  // Label and key are bare pointers, so the name's characters must outlive the report.
  r.label = format.name;
  r.key = format.name;
  r.fields = ReportOfPattern(format, written.image);
  // Zero is a class of its own, so it gets no shortest text, like infinity and NaN.
  if (format.rules.hasNan && recode::Decode(format, written.image).kind == Class::kFinite) {
    r.shortest = ShortestText(format, written.image);
  }
  r.loss = LossOfWrite(format, written, source, false);
  return r;
}

}  // namespace kelvarin
