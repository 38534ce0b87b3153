// Writes the table of sniff's results over the data sets in every format and byte order, in
// Markdown, for docs/sniff.md.
#include <cstdio>
#include <string>

#include "data_sets.h"
#include "sniff.h"

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

std::string Named(const Hypothesis& h) {
  return std::string(FormatName(h.format)) + " " + OrderName(h.order) +
         (h.offset != 0 ? " at " + std::to_string(h.offset) : "");
}

}  // namespace

int main() {
  std::printf("| data set | written as | ranked first | score | runner-up | score |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const DataSet set : kDataSets) {
    const std::vector<double> values = DataSetValues(set, kSniffElements);
    for (const Format& format : kFormats) {
      for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        const SniffReport report = SniffBytes(FileOf(values, format.id, order));
        const Hypothesis& first = report.ranked[0];
        const Hypothesis& second = report.ranked[1];
        std::printf("| %s | %s %s | %s | %.3f | %s | %.3f |\n", DataSetName(set), format.name,
                    OrderName(order), Named(first).c_str(), first.score, Named(second).c_str(),
                    second.score);
      }
    }
  }
  const SniffReport noise = SniffBytes(RandomBytes(1 << 16));
  std::printf("| random bytes | - | %s | %.3f | %s | %.3f |\n", Named(noise.ranked[0]).c_str(),
              noise.ranked[0].score, Named(noise.ranked[1]).c_str(), noise.ranked[1].score);
}
