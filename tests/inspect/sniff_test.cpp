// sniff over the data sets written in every format and byte order by the reference model: each
// ranked first as itself, or tied with the first where the bytes read alike; random bytes and
// files without numbers unconvincing; a header and a SEG-Y file told.
#include <gtest/gtest.h>

#include <vector>

#include "data_sets.h"
#include "segy_writer.h"
#include "sniff.h"

namespace kelvarin::testing {
namespace {

std::string Named(const Hypothesis& h) {
  return std::string(FormatName(h.format)) + " " + OrderName(h.order) + " at " +
         std::to_string(h.offset);
}

// The readings of the same bytes that the order of ties settles against the file's own format:
// IEEE and System/360, and bfloat16 with so few patterns that swapped they are binary16 too.
bool ReadAlike(ArrayFormat written, ArrayFormat first) {
  const FormatFamily a = FormatOf(written).family;
  const FormatFamily b = FormatOf(first).family;
  return (a == FormatFamily::kIeee && b == FormatFamily::kHfp) ||
         (a == FormatFamily::kHfp && b == FormatFamily::kIeee) ||
         (written == ArrayFormat::kBfloat16 && first == ArrayFormat::kBinary16);
}

TEST(Sniff, EveryDataSetAsItself) {
  for (const DataSet set : kDataSets) {
    for (const Format& format : kFormats) {
      const std::vector<double> values = DataSetValues(set, format.id, kDataSetValues);
      for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        // VAX lies in its own order, and a one-byte element in either.
        if (order == ByteOrder::kBig && format.layouts[0] == format.layouts[1]) continue;
        const SniffReport report = SniffBytes(FileOf(values, format.id, order));
        const SniffOutcome outcome = JudgeSniff(report, format.id, order);
        SCOPED_TRACE(std::string(DataSetName(set)) + " as " + format.name + " " + OrderName(order) +
                     ": first " + Named(*outcome.first));
        EXPECT_TRUE(report.convincing);
        ASSERT_NE(outcome.own, nullptr);
        EXPECT_NE(outcome.verdict, Verdict::kMissed)
            << "own score " << outcome.own->score << ", first " << outcome.first->score;
        // A tie is only one that docs/sniff.md tells of, from the file's first byte, since the
        // order of ties puts offset 0 and, of one format, the usual byte order first.
        if (outcome.verdict == Verdict::kTie) {
          EXPECT_EQ(outcome.first->offset, 0u);
          EXPECT_EQ(ElementSize(outcome.first->format), format.size);
          EXPECT_TRUE(ReadAlike(format.id, outcome.first->format));
        }
      }
    }
  }
}

TEST(Sniff, NotConvincing) {
  const std::vector<std::vector<unsigned char>> files{RandomBytes(1 << 16),
                                                      std::vector<unsigned char>(4096, 0),
                                                      {},
                                                      std::vector<unsigned char>(3, 0x41)};
  for (const std::vector<unsigned char>& file : files) {
    const SniffReport report = SniffBytes(file);
    EXPECT_FALSE(report.convincing)
        << file.size() << " bytes: " << (report.ranked.empty() ? "" : Named(report.ranked[0]));
  }
}

std::vector<unsigned char> Repeated(const std::string& line, std::size_t bytes) {
  std::vector<unsigned char> file;
  while (file.size() < bytes) file.insert(file.end(), line.begin(), line.end());
  return file;
}

TEST(Sniff, TextIsNotNumbers) {
  // Numbers written as text: CSV, and UTF-8 with CR LF line ends.
  for (const std::string& line :
       {std::string("12.5,-3.25e-2,7,0.125\n"), std::string("\t測定値 1.0、２．５\r\n")}) {
    const SniffReport report = SniffBytes(Repeated(line, 1 << 16));
    EXPECT_TRUE(report.text) << line;
    EXPECT_FALSE(report.convincing) << line;
  }
  // Printable bytes without line ends or in too long a line, a broken UTF-8 sequence, a text header
  // before binary numbers: not text.
  EXPECT_FALSE(LooksLikeText(Repeated("abcdefgh", 1024)));
  EXPECT_FALSE(LooksLikeText(Repeated(std::string(kLongestTextLine + 1, 'a') + "\n", 1 << 16)));
  EXPECT_TRUE(LooksLikeText(Repeated(std::string(kLongestTextLine, 'a') + "\n", 1 << 16)));
  EXPECT_FALSE(LooksLikeText(Repeated("a\xE6\x38\x88\n", 64)));
  std::vector<unsigned char> file = Repeated("header line\n", 400);
  const std::vector<unsigned char> data =
      FileOf(DataSetValues(DataSet::kSine, ArrayFormat::kBinary64, kDataSetValues),
             ArrayFormat::kBinary64, ByteOrder::kLittle);
  file.insert(file.end(), data.begin(), data.end());
  const SniffReport report = SniffBytes(file);
  EXPECT_FALSE(report.text);
  EXPECT_TRUE(report.convincing);
}

TEST(Sniff, HeaderOffset) {
  // A header of text before a sine trace in binary64: its length is the first hypothesis's
  // offset.
  const std::vector<double> values =
      DataSetValues(DataSet::kSine, ArrayFormat::kBinary64, kDataSetValues);
  for (const std::size_t length : {std::size_t{400}, std::size_t{3203}}) {
    std::vector<unsigned char> file(length, 0);
    for (std::size_t i = 0; i < length; ++i) file[i] = static_cast<unsigned char>(0x80 + i % 96);
    const std::vector<unsigned char> data =
        FileOf(values, ArrayFormat::kBinary64, ByteOrder::kLittle);
    file.insert(file.end(), data.begin(), data.end());
    const SniffReport report = SniffBytes(file);
    ASSERT_FALSE(report.ranked.empty());
    EXPECT_EQ(Named(report.ranked[0]), "binary64 little at " + std::to_string(length));
  }
}

TEST(Sniff, SegyByItsHeaders) {
  struct Case {
    int revision;
    ByteOrder order;
    int code;
  };
  const Case cases[] = {
      {1, ByteOrder::kBig, 1}, {0, ByteOrder::kBig, 5}, {2, ByteOrder::kLittle, 5}};
  for (const Case& c : cases) {
    SegyDescription description;
    description.revision = c.revision;
    description.order = c.order;
    description.orderConstant = c.revision == 2;
    description.formatCode = c.code;
    description.traces.assign(3, NormalizedShortSamples(50, 7));
    const SegyFile file = WriteSegy(description);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.bytes.data());
    const SniffReport report = SniffBytes({bytes, file.bytes.size()});
    ASSERT_TRUE(report.segy) << c.revision;
    EXPECT_EQ(report.segy->formatCode, c.code);
    EXPECT_EQ(report.segy->order, c.order);
    EXPECT_EQ(report.segy->revisionMajor, c.revision);
    EXPECT_EQ(report.segy->firstTrace, segy::kFileHeaderBytes);
  }
  EXPECT_FALSE(SniffBytes(RandomBytes(8000)).segy);
}

TEST(Sniff, RandomSharesFromTheRegistry) {
  for (const Format& format : kFormats) {
    const double share = RandomPlausibleShare(format.id);
    EXPECT_GT(share, 0) << format.name;
    EXPECT_LT(share, 1) << format.name;
  }
}

}  // namespace
}  // namespace kelvarin::testing
