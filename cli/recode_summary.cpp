// What kelvarin-cli recode tells after a run: the number of elements and the count of each kind
// of outcome, as lines for people or as one JSON object.
#include "recode_summary.h"

#include <cstdint>
#include <string_view>

#include "explanation.h"
#include "json_writer.h"
#include "recode_command_line.h"

namespace kelvarin::cli {

namespace {

// The two kinds whose words depend on the target and the rounding; the others have theirs in
// their row.
enum class Wording { kOwn, kRounded, kOverflowed };

struct Kind {
  std::uint64_t RecodeCounts::*count;
  const char* key;  // JSON
  Wording wording;
  const char* words;    // kOwn: the words of the summary line
  const char* meaning;  // for --help
};

constexpr const char* kTruncatedThenRounded = "truncated, then rounded to nearest even";

const Kind kKinds[] = {
    {&RecodeCounts::exact, "exact", Wording::kOwn, LossName(Loss::kExact),
     "the result stands for the same value (a NaN: the same payload and quietness)"},
    {&RecodeCounts::rounded, "rounded", Wording::kRounded, nullptr,
     "a number written as a nearby one with fewer digits"},
    {&RecodeCounts::overflowed, "overflowed", Wording::kOverflowed, nullptr,
     "a number or an infinity too large for the target (IEEE, or System/360)"},
    {&RecodeCounts::underflowedToZero, "underflowed_to_zero", Wording::kOwn,
     LossName(Loss::kUnderflowedToZero), "a number that is not 0 written as zero"},
    {&RecodeCounts::underflowedToSubnormal, "underflowed_to_subnormal", Wording::kOwn,
     LossName(Loss::kUnderflowedToSubnormal), "a rounded number written as an IEEE subnormal"},
    {&RecodeCounts::characteristicZeroWritten, "characteristic_zero_written", Wording::kOwn,
     "written with characteristic 0",
     "a System/360 result below 2^-256, which Kelvarin reads back as zero"},
    {&RecodeCounts::nanAsLargest, "nan_as_largest", Wording::kOwn, LossName(Loss::kNanAsLargest),
     "System/360 has no NaN"},
    {&RecodeCounts::nanQuieted, "nan_quieted", Wording::kOwn, "signalling NaN quieted",
     "written as a quiet NaN"},
    {&RecodeCounts::nanPayloadTruncated, "nan_payload_truncated", Wording::kOwn,
     LossName(Loss::kNanPayloadTruncated), "binary32 keeps the top 23 bits of a binary64 payload"},
    {&RecodeCounts::zeroSignDropped, "zero_sign_dropped", Wording::kOwn,
     LossName(Loss::kZeroSignDropped), "-0 written as +0: System/360 has one zero"},
    {&RecodeCounts::characteristicZeroRead, "characteristic_zero_read", Wording::kOwn,
     "characteristic-0 pattern read as zero",
     "a System/360 input with characteristic 0 and a fraction that is not 0"},
    {&RecodeCounts::unnormalized, "unnormalized", Wording::kOwn, "unnormalized input",
     "a System/360 input whose first hexadecimal digit is 0 (the fraction not 0)"},
};

bool IsIeee(ArrayFormat format) {
  return format == ArrayFormat::kBinary64 || format == ArrayFormat::kBinary32;
}

std::string RoundedWords(const RecodeSpec& spec) {
  if (spec.rounding == Rounding::kNearest) return LossName(Loss::kRoundedToNearestEven);
  if (spec.to != ArrayFormat::kBinary32) return LossName(Loss::kTruncated);
  // The conversion command truncates to binary64 and rounds that to binary32; only a long
  // pattern has digits beyond binary64's.
  if (spec.from == ArrayFormat::kHfpLong) return kTruncatedThenRounded;
  return LossName(Loss::kRoundedToNearestEven);
}

std::string WordsFor(const Kind& kind, const RecodeSpec& spec) {
  switch (kind.wording) {
    case Wording::kRounded:
      return RoundedWords(spec);
    case Wording::kOverflowed:
      return LossName(IsIeee(spec.to) ? Loss::kOverflowedToInfinity : Loss::kClampedToLargest);
    case Wording::kOwn:
      break;
  }
  return kind.words;
}

std::string Padded(std::uint64_t count, std::size_t width) {
  std::string text = std::to_string(count);
  return std::string(width - text.size(), ' ') + text;
}

std::string Side(ArrayFormat format, ByteOrder order) {
  return std::string(FormatName(format)) + " " + OrderName(order) + "-endian";
}

}  // namespace

std::string SummaryText(const RecodeSpec& spec, const RecodeCounts& counts) {
  // Every count is at most the number of elements.
  const std::size_t width = std::to_string(counts.elements).size();
  std::string text = Padded(counts.elements, width) +
                     (counts.elements == 1 ? " element, " : " elements, ") +
                     Side(spec.from, spec.fromOrder) + " to " + Side(spec.to, spec.toOrder) +
                     ", rounding " + RoundingName(spec.rounding) + "\n";
  for (const Kind& kind : kKinds) {
    const std::uint64_t count = counts.*kind.count;
    if (count > 0) text += Padded(count, width) + " " + WordsFor(kind, spec) + "\n";
  }
  return text;
}

std::string SummaryJson(const RecodeSpec& spec, const RecodeCounts& counts) {
  std::string text;
  {
    JsonObject summary(text);
    summary.String("from", FormatName(spec.from));
    summary.String("from_endian", OrderName(spec.fromOrder));
    summary.String("to", FormatName(spec.to));
    summary.String("to_endian", OrderName(spec.toOrder));
    summary.String("rounding", RoundingName(spec.rounding));
    // Counts of elements of a file fit in 63 bits.
    summary.Number("elements", static_cast<long long>(counts.elements));
    for (const Kind& kind : kKinds) {
      summary.Number(kind.key, static_cast<long long>(counts.*kind.count));
    }
  }
  return text + "\n";
}

std::string SummaryKindsHelp() {
  constexpr const char* kIndent = "\n        ";
  std::string text;
  for (const Kind& kind : kKinds) {
    std::string words = kind.words ? kind.words : "";
    std::string meaning = kind.meaning;
    if (kind.wording == Wording::kRounded) {
      words =
          std::string(LossName(Loss::kTruncated)) + ", or " + LossName(Loss::kRoundedToNearestEven);
      meaning += std::string("; binary32 is rounded in both modes") + kIndent + "(\"" +
                 kTruncatedThenRounded + "\" from hfp-long in truncate mode)";
    } else if (kind.wording == Wording::kOverflowed) {
      words = std::string(LossName(Loss::kOverflowedToInfinity)) + ", or " +
              LossName(Loss::kClampedToLargest);
    }
    text += "  " + words + " [" + kind.key + "]" + kIndent + meaning + "\n";
  }
  return text;
}

}  // namespace kelvarin::cli
