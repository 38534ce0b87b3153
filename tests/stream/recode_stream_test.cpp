// The streaming loop over record layouts: what is copied, what is converted (against the
// reference model), where an input that does not fit ends, and the progress it tells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <kelvarin/output_file.h>
#include <kelvarin/recode_stream.h>
#include "recode_elements.h"
#include "reference_recode.h"

namespace kelvarin {
namespace {

// A piece of an input: `raw` bytes copied as they are, then `elements` elements. The first two
// raw bytes say, big-endian, how many elements follow (`said` where given), as a trace header
// says its sample count; kRefused is a count the counter refuses.
struct Part {
  std::uint64_t raw = 0;
  std::uint64_t elements = 0;
  int said = -1;
};
constexpr int kRefused = 0xFFFF;

std::optional<std::uint64_t> CountFromHeader(std::span<const std::byte> header, std::uint64_t) {
  if (header.size() < 2) return std::nullopt;
  const auto count =
      std::to_integer<std::uint64_t>(header[0]) << 8 | std::to_integer<std::uint64_t>(header[1]);
  if (count == kRefused) return std::nullopt;
  return count;
}

// Bit patterns of every kind, the same for every run: a 4-byte format takes the low half.
std::uint64_t PatternAt(std::uint64_t i) {
  std::uint64_t z = (i + 1) * UINT64_C(0x9E3779B97F4A7C15);
  z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
  z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
  const std::uint64_t pattern = z ^ (z >> 31);
  return pattern;
}

// An input made of parts and what the pipeline should make of it, by the reference model.
struct Made {
  std::vector<std::byte> input;
  std::vector<std::byte> output;
  std::vector<std::uint64_t> partStarts;  // the offset of each part, then the input's length
  std::uint64_t elements = 0;
};

void Append(std::vector<std::byte>& to, const std::vector<std::byte>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// `partial` bytes of one more element end the input; they are not written.
Made MakeInput(const RecodeSpec& spec, const std::vector<Part>& parts, std::size_t partial = 0) {
  Made made;
  const std::uint64_t mask = ElementSize(spec.from) == 8 ? ~std::uint64_t{0} : 0xFFFFFFFF;
  std::uint64_t next = 0;
  for (const Part& part : parts) {
    made.partStarts.push_back(made.input.size());
    std::vector<std::byte> raw(part.raw);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      raw[i] = static_cast<std::byte>(made.input.size() + i * 7);
    }
    const std::uint64_t said =
        part.said >= 0 ? static_cast<std::uint64_t>(part.said) : part.elements;
    if (raw.size() >= 2) {
      raw[0] = static_cast<std::byte>(said >> 8);
      raw[1] = static_cast<std::byte>(said);
    }
    Append(made.input, raw);
    Append(made.output, raw);
    std::vector<std::uint64_t> patterns;
    std::vector<std::uint64_t> results;
    for (std::uint64_t i = 0; i < part.elements; ++i) {
      patterns.push_back(PatternAt(next++) & mask);
      results.push_back(
          reference::RecodeElement(spec.from, spec.to, spec.rounding, patterns.back()).pattern);
    }
    Append(made.input, EncodeElements(spec.from, spec.fromOrder, patterns));
    Append(made.output, EncodeElements(spec.to, spec.toOrder, results));
    made.elements += part.elements;
  }
  const std::vector<std::byte> last =
      EncodeElements(spec.from, spec.fromOrder, std::vector<std::uint64_t>{PatternAt(next)});
  made.input.insert(made.input.end(), last.begin(), last.begin() + static_cast<long>(partial));
  made.partStarts.push_back(made.input.size());
  return made;
}

// Same sizes (converted in place), shorter and longer results.
const RecodeSpec kSpecs[] = {
    {ArrayFormat::kHfpShort, ByteOrder::kBig, ArrayFormat::kBinary32, ByteOrder::kLittle,
     Rounding::kTruncate},
    {ArrayFormat::kHfpLong, ByteOrder::kBig, ArrayFormat::kHfpShort, ByteOrder::kLittle,
     Rounding::kNearest},
    {ArrayFormat::kHfpShort, ByteOrder::kLittle, ArrayFormat::kBinary64, ByteOrder::kBig,
     Rounding::kTruncate},
};

std::string SpecName(const RecodeSpec& spec) {
  return std::string(FormatName(spec.from)) + " to " + FormatName(spec.to);
}

const RecordLayout kTraces{{Copy(8)}, {Copy(6), Convert(2)}, {}};
const RecordLayout kCountedTraces{{Copy(8)}, {Copy(6), ConvertCounted()}, CountFromHeader};

struct LayoutCase {
  const char* name;
  RecordLayout layout;
  std::vector<Part> parts;
  std::size_t partial;  // bytes of an element after the parts
  StreamOutcome outcome;
  // kIncompleteRecord, kCountRefused: the part at whose start the offset is.
  std::size_t at;
};

const LayoutCase kLayoutCases[] = {
    {"Whole", WholeInput(), {{0, 5}}, 0, StreamOutcome::kDone, 0},
    {"WholeEmpty", WholeInput(), {}, 0, StreamOutcome::kDone, 0},
    {"WholePartialElement", WholeInput(), {{0, 3}}, 3, StreamOutcome::kPartialElement, 0},
    {"WholeOnlyPartialElement", WholeInput(), {}, 1, StreamOutcome::kPartialElement, 0},
    {"Records", kTraces, {{8, 0}, {6, 2}, {6, 2}, {6, 2}}, 0, StreamOutcome::kDone, 0},
    {"HeadOnly", kTraces, {{8, 0}}, 0, StreamOutcome::kDone, 0},
    {"EmptyInsideHead", kTraces, {}, 0, StreamOutcome::kIncompleteRecord, 0},
    {"EndInsideHead", kTraces, {{5, 0}}, 0, StreamOutcome::kIncompleteRecord, 0},
    {"EndInsideRecordCopy",
     kTraces,
     {{8, 0}, {6, 2}, {3, 0}},
     0,
     StreamOutcome::kIncompleteRecord,
     2},
    {"EndBetweenElements",
     kTraces,
     {{8, 0}, {6, 2}, {6, 1}},
     0,
     StreamOutcome::kIncompleteRecord,
     2},
    {"PartialElementInRecord",
     kTraces,
     {{8, 0}, {6, 2}, {6, 1}},
     2,
     StreamOutcome::kPartialElement,
     0},
    {"Counted", kCountedTraces, {{8, 0}, {6, 3}, {6, 0}, {6, 5}}, 0, StreamOutcome::kDone, 0},
    {"CountedIncomplete",
     kCountedTraces,
     {{8, 0}, {6, 3}, {6, 4, 5}},
     0,
     StreamOutcome::kIncompleteRecord,
     2},
    {"CountRefused",
     kCountedTraces,
     {{8, 0}, {6, 1}, {6, 0, kRefused}},
     0,
     StreamOutcome::kCountRefused,
     2},
    {"CountedCopy",
     {{Copy(4), CopyCounted(), ConvertRest()}, {}, CountFromHeader},
     {{4, 0, 5}, {5, 3}},
     0,
     StreamOutcome::kDone,
     0},
    {"StepsOfNothing",
     {{Copy(0), Convert(0)}, {Copy(2), Convert(0), Convert(1)}, {}},
     {{2, 1}, {2, 1}},
     0,
     StreamOutcome::kDone,
     0},
    {"InvalidLayout", {{Copy(4)}, {}, {}}, {{4, 0}}, 0, StreamOutcome::kInvalidLayout, 0},
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, OutputAndEnd) {
  const LayoutCase& c = GetParam();
  for (const RecodeSpec& spec : kSpecs) {
    SCOPED_TRACE(SpecName(spec));
    const Made made = MakeInput(spec, c.parts, c.partial);
    MemorySource in(made.input);
    MemorySink out;
    RecodeCounts counts;
    const StreamEnd end = RecodeStream(spec, c.layout, in, out, counts);
    ASSERT_EQ(end.outcome, c.outcome);
    const std::uint64_t length = made.input.size();
    switch (c.outcome) {
      case StreamOutcome::kPartialElement:
        EXPECT_EQ(end.offset, length - c.partial);
        EXPECT_EQ(end.trailingBytes, c.partial);
        break;
      case StreamOutcome::kIncompleteRecord:
        EXPECT_EQ(end.offset, made.partStarts[c.at]);
        EXPECT_EQ(end.trailingBytes, length - made.partStarts[c.at]);
        break;
      case StreamOutcome::kCountRefused:
        EXPECT_EQ(end.offset, made.partStarts[c.at]);
        break;
      default:
        break;
    }
    if (c.outcome == StreamOutcome::kInvalidLayout) {
      EXPECT_TRUE(out.Bytes().empty());
      continue;
    }
    const auto* bytes = reinterpret_cast<const std::byte*>(out.Bytes().data());
    EXPECT_EQ(std::vector<std::byte>(bytes, bytes + out.Bytes().size()), made.output);
    EXPECT_EQ(end.elements, made.elements);
    EXPECT_EQ(counts.elements, made.elements);  // copied bytes are not counted
    // With no counts: the same bytes and end.
    MemorySource again(made.input);
    MemorySink uncounted;
    const StreamEnd uncountedEnd = RecodeStream(spec, c.layout, again, uncounted);
    EXPECT_EQ(uncountedEnd.outcome, end.outcome);
    EXPECT_EQ(uncountedEnd.offset, end.offset);
    EXPECT_EQ(uncountedEnd.elements, end.elements);
    EXPECT_EQ(uncounted.Bytes(), out.Bytes());
  }
}

INSTANTIATE_TEST_SUITE_P(RecodeStream, Layouts, testing::ValuesIn(kLayoutCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Hands out the input in pieces of a size that divides no element or record, as a pipe may;
// its size is not known before its end.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::span<const std::byte> bytes, std::size_t piece)
      : m_bytes(bytes), m_piece(piece) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t got = std::min({size, m_piece, m_bytes.size()});
    std::memcpy(buffer, m_bytes.data(), got);
    m_bytes = m_bytes.subspan(got);
    return got;
  }

 private:
  std::span<const std::byte> m_bytes;
  std::size_t m_piece;
};

// Several MiB of records of odd sizes whose counts change from one to the next, so that
// headers, records and elements lie across the chunks the input is read in.
std::vector<Part> ManyRecords() {
  std::vector<Part> parts{{3599, 0}};
  for (std::uint64_t i = 0; i < 1500; ++i) parts.push_back({241, (i * 389) % 1201});
  return parts;
}

const RecordLayout kLongTraces{{Copy(3599)}, {Copy(241), ConvertCounted()}, CountFromHeader};

struct Progressed {
  std::vector<std::uint64_t> done;
  std::vector<std::optional<std::uint64_t>> totals;
};

TEST(RecodeStream, RecordsAcrossChunks) {
  for (const RecodeSpec& spec : kSpecs) {
    SCOPED_TRACE(SpecName(spec));
    const Made made = MakeInput(spec, ManyRecords());
    ASSERT_GT(made.input.size(), std::size_t{3} << 20);
    for (const std::size_t piece : {std::size_t{1} << 24, std::size_t{65521}}) {
      PieceSource in(made.input, piece);
      MemorySink out;
      RecodeCounts counts;
      const StreamEnd end = RecodeStream(spec, kLongTraces, in, out, counts);
      ASSERT_EQ(end.outcome, StreamOutcome::kDone) << "pieces of " << piece;
      const auto* bytes = reinterpret_cast<const std::byte*>(out.Bytes().data());
      EXPECT_TRUE(std::vector<std::byte>(bytes, bytes + out.Bytes().size()) == made.output)
          << "pieces of " << piece;
      EXPECT_EQ(counts.elements, made.elements);
    }
  }
}

// After every read: the bytes so far, and the size where the source knows it.
TEST(RecodeStream, ProgressTotals) {
  const RecodeSpec& spec = kSpecs[0];
  const Made made = MakeInput(spec, {{0, (std::uint64_t{5} << 20) / 4 + 3}});
  const std::uint64_t size = made.input.size();
  MemorySource known(made.input);
  PieceSource unknown(made.input, 300000);
  for (ByteSource* in : {static_cast<ByteSource*>(&known), static_cast<ByteSource*>(&unknown)}) {
    Progressed told;
    MemorySink out;
    RecodeCounts counts;
    const StreamEnd end =
        RecodeStream(spec, WholeInput(), *in, out, counts,
                     [&told](std::uint64_t done, std::optional<std::uint64_t> total) {
                       told.done.push_back(done);
                       told.totals.push_back(total);
                     });
    ASSERT_EQ(end.outcome, StreamOutcome::kDone);
    ASSERT_GE(told.done.size(), 5u);  // a chunk at most a read
    EXPECT_TRUE(std::is_sorted(told.done.begin(), told.done.end()));
    EXPECT_EQ(std::adjacent_find(told.done.begin(), told.done.end()), told.done.end());
    EXPECT_EQ(told.done.back(), size);
    const std::optional<std::uint64_t> expected =
        in == &known ? std::optional<std::uint64_t>(size) : std::nullopt;
    for (const std::optional<std::uint64_t>& total : told.totals) EXPECT_EQ(total, expected);
  }
}

std::vector<std::byte> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  const auto* at = reinterpret_cast<const std::byte*>(bytes.data());
  return {at, at + bytes.size()};
}

void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// A file through the pipeline into a file that replaces an older one only once the run is
// whole; a run that does not end well leaves the older one and no other file.
TEST(RecodeStream, FileToFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "kelvarin-stream-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const RecodeSpec& spec = kSpecs[1];
  const std::filesystem::path inPath = folder / "in.bin";
  const std::filesystem::path outPath = folder / "out.bin";
  const std::vector<std::byte> before{std::byte{1}, std::byte{2}, std::byte{3}};
  for (const std::size_t partial : {std::size_t{0}, std::size_t{5}}) {
    SCOPED_TRACE(partial ? "cut short" : "whole");
    const Made made = MakeInput(spec, ManyRecords(), partial);
    WriteFile(inPath, made.input);
    WriteFile(outPath, before);
    {
      std::string error;
      const int inFd = OpenForReading(inPath.string(), error);
      ASSERT_GE(inFd, 0) << error;
      ByteReader in(inFd, inPath.string());
      EXPECT_EQ(in.Size(), made.input.size());
      OutputFile file;
      const int outFd = file.Open(outPath.string(), error);
      ASSERT_GE(outFd, 0) << error;
      ASSERT_TRUE(file.Replaces());
      ByteWriter out(outFd, outPath.string());
      RecodeCounts counts;
      const StreamEnd end = RecodeStream(spec, kLongTraces, in, out, counts);
      in.Close();
      if (partial == 0) {
        ASSERT_EQ(end.outcome, StreamOutcome::kDone);
        ASSERT_TRUE(file.Commit(out, error)) << error;
      } else {
        // The bytes after the last record begin one more, which the input cuts short.
        EXPECT_EQ(end.outcome, StreamOutcome::kIncompleteRecord);
        EXPECT_EQ(end.offset, made.partStarts.back() - partial);
        EXPECT_EQ(end.trailingBytes, partial);
      }
    }
    EXPECT_TRUE(ReadFile(outPath) == (partial == 0 ? made.output : before));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.bin", "out.bin"}));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelvarin
