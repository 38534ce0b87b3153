// Writes the table of sniff's results over the data sets in every format and byte order, in
// Markdown, for docs/sniff.md.
#include <cstdio>
#include <string>

#include "data_sets.h"
#include "sniff.h"

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// An offset of 0 is left out, so a reading from the file's first byte shows only format and order;
// one at byte 400 ends in " at 400".
std::string Named(const Hypothesis& h) {
  return std::string(FormatName(h.format)) + " " + ElementOrderName(h.format, h.order) +
         (h.offset != 0 ? " at " + std::to_string(h.offset) : "");
}

// Rounds for display only: the verdict compares the unrounded scores, so 0.9012 and 0.9014 both
// print as 0.901 without being a tie.
std::string Score(double score) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", score);
  return text;
}

}  // namespace

int main() {
  std::printf("| data set | written as | ranked first | score | its own score | taken as |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const DataSet set : kDataSets) {
    for (const Format& format : kFormats) {
      // The values depend on the format, through its scaling and its range of counts, but not on
      // the byte order, so both orders store the same numbers.
      const std::vector<double> values = DataSetValues(set, format.id, kDataSetValues);
      for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        // VAX lies in its own order, and a one-byte element in either.
        if (order == ByteOrder::kBig && format.layouts[0] == format.layouts[1]) continue;
        // Must stay a named variable that outlives the row: the outcome's pointers point into its
        // ranked list.
        const SniffReport report = SniffBytes(FileOf(values, format.id, order));
        const SniffOutcome outcome = JudgeSniff(report, format.id, order);
        const char* verdict = outcome.verdict == Verdict::kFirst ? "itself"
                              : outcome.verdict == Verdict::kTie
                                  ? "a tie, ranked by the order of ties"
                                  : "another format";
        // The strings behind c_str() are temporaries that live until this printf returns. A dash
        // stands for an own hypothesis that was not ranked at offset 0.
        std::printf("| %s | %s %s | %s | %s | %s | %s |\n", DataSetName(set), format.name,
                    ElementOrderName(format.id, order), Named(*outcome.first).c_str(),
                    Score(outcome.first->score).c_str(),
                    outcome.own != nullptr ? Score(outcome.own->score).c_str() : "-", verdict);
      }
    }
  }
  // 65536 bytes from a fixed seed, so this row has no format of its own to be judged against, and
  // its last column tells whether the report was convincing.
  const SniffReport noise = SniffBytes(RandomBytes(1 << 16));
  std::printf("| random bytes | - | %s | %s | - | %s |\n", Named(noise.ranked[0]).c_str(),
              Score(noise.ranked[0].score).c_str(),
              noise.convincing ? "convincing" : "not convincing");
}
