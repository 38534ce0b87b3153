// What kelvarin-cli recode tells after a run: the number of elements and the count of each kind
// of outcome, as lines for people or as one JSON object.
#include "recode_summary.h"

#include <cstdint>
#include <string_view>

#include "json_writer.h"
#include "recode_command_line.h"

namespace kelvarin::cli {

namespace {

// An overflow to nearest goes to infinity where the target has one and saturation was not asked.
// What an overflow gives: an infinity, E4M3's NaN, or the largest magnitude when rounding toward
// zero, saturating, or writing a format that clamps.
Loss OverflowLoss(const RecodeSpec& spec) {
  const Format& to = FormatOf(spec.to);
  const bool towardZero =
      spec.rounding == Rounding::kTruncate && TruncatesTowardZero(FormatOf(spec.from), to);
  if (spec.saturate || towardZero) return Loss::kClampedToLargest;
  if (to.rules.hasInfinity) return Loss::kOverflowedToInfinity;
  return to.rules.topExponentFinite ? Loss::kOverflowedToNan : Loss::kClampedToLargest;
}

std::string RoundedWords(const RecodeSpec& spec) {
  if (spec.rounding == Rounding::kNearest) return LossName(Loss::kRoundedToNearestEven);
  if (TruncatesTowardZero(FormatOf(spec.from), FormatOf(spec.to))) {
    return LossName(Loss::kTruncated);
  }
  // The conversion command truncates to binary64 and rounds that to binary32; only a long
  // pattern has digits beyond binary64's.
  if (spec.from == ArrayFormat::kHfpLong) return LossName(Loss::kTruncatedThenRounded);
  return LossName(Loss::kRoundedToNearestEven);
}

std::string WordsFor(const OutcomeKind& kind, const RecodeSpec& spec) {
  switch (kind.wording) {
    case Wording::kByRounding:
      return RoundedWords(spec);
    case Wording::kByTarget:
      return LossName(OverflowLoss(spec));
    case Wording::kOwn:
      break;
  }
  return LossName(kind.words);
}

std::string Padded(std::uint64_t count, std::size_t width) {
  std::string text = std::to_string(count);
  return std::string(width - text.size(), ' ') + text;
}

// A byte order means nothing to one-byte elements, and VAX elements have only their own.
std::string Side(ArrayFormat format, ByteOrder order) {
  if (FormatOf(format).oneOrder || FormatOf(format).size == 1) return FormatName(format);
  return std::string(FormatName(format)) + " " + OrderName(order) + "-endian";
}

}  // namespace

std::string SummaryText(const RecodeSpec& spec, const RecodeCounts& counts) {
  // Every count is at most the number of elements.
  const std::size_t width = std::to_string(counts.elements).size();
  std::string text =
      Padded(counts.elements, width) + (counts.elements == 1 ? " element, " : " elements, ") +
      Side(spec.from, spec.fromOrder) + " to " + Side(spec.to, spec.toOrder) + ", rounding " +
      RoundingName(spec.rounding) + (spec.saturate ? ", saturating" : "") + "\n";
  for (const OutcomeKind& kind : kOutcomeKinds) {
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
    summary.String("from_endian", ElementOrderName(spec.from, spec.fromOrder));
    summary.String("to", FormatName(spec.to));
    summary.String("to_endian", ElementOrderName(spec.to, spec.toOrder));
    summary.String("rounding", RoundingName(spec.rounding));
    summary.Boolean("saturate", spec.saturate);
    // Counts of elements of a file fit in 63 bits.
    summary.Number("elements", static_cast<long long>(counts.elements));
    for (const OutcomeKind& kind : kOutcomeKinds) {
      summary.Number(kind.key, static_cast<long long>(counts.*kind.count));
    }
  }
  return text + "\n";
}

std::vector<HelpEntry> SummaryKindsHelp() {
  std::vector<HelpEntry> entries{
      {"",
       "--summary writes, on standard error, the number of elements and a line for each kind "
       "of outcome that occurred, with its count; an element counts under every kind that "
       "applies to it. --json writes one JSON object with the formats, their byte orders "
       "(\"little\", \"big\", or \"vax\" for a VAX format's own), the rounding, saturate and "
       "the count of every kind (its key in brackets):"}};
  for (const OutcomeKind& kind : kOutcomeKinds) {
    std::string words = LossName(kind.words);
    std::string meaning = kind.meaning;
    if (kind.wording == Wording::kByRounding) {
      words =
          std::string(LossName(Loss::kTruncated)) + ", or " + LossName(Loss::kRoundedToNearestEven);
      meaning += std::string("; binary32 is rounded in both modes (\"") +
                 LossName(Loss::kTruncatedThenRounded) + "\" from hfp-long in truncate mode)";
    } else if (kind.wording == Wording::kByTarget) {
      words = std::string(LossName(Loss::kOverflowedToInfinity)) + ", or " +
              LossName(Loss::kClampedToLargest);
      meaning += std::string("; \"") + LossName(Loss::kOverflowedToNan) +
                 "\" where the target has a NaN but no infinity";
    }
    entries.push_back({words + " [" + kind.key + "]", meaning});
  }
  return entries;
}

}  // namespace kelvarin::cli
