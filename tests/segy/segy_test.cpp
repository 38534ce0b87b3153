// SEG-Y files: their headers read in either byte order, the traces walked, the samples converted
// against the reference model with every other byte kept, and files that do not add up refused
// with the byte and the field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <kelvarin/prefix_source.h>
#include <kelvarin/segy.h>
#include "recode_counts_text.h"
#include "recode_elements.h"
#include "reference_recode.h"
#include "segy_writer.h"

namespace kelvarin {
namespace {

using segy::OrderEvidence;
using segy::TextEncoding;
using testing::SegyDescription;
using testing::SegyFile;
using testing::WriteSegy;

// The standard input's kind of source: its size is not known before its end.
class UnsizedSource final : public ByteSource {
 public:
  explicit UnsizedSource(std::span<const std::byte> bytes) : m_in(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // With this cap a 3600-byte file header takes at least four reads, so code that expects one
    // Read to fill its buffer fails here.
    return m_in.Read(buffer, std::min<std::size_t>(size, 1000));  // short reads, as a pipe's
  }

 private:
  MemorySource m_in;
};

// The code must be a known one with a floating-point format, since both results are dereferenced
// as they come. The tests here pass 1, 5 and 6.
ArrayFormat FormatOfCode(int code) {
  return *segy::SampleCodeOf(code)->format;
}

// One trace for each length. The last argument differs from trace to trace, so that traces of
// equal length need not hold the same samples.
std::vector<std::vector<std::uint64_t>> Traces(int code, std::vector<std::size_t> lengths) {
  std::vector<std::vector<std::uint64_t>> traces;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    traces.push_back(testing::EdgeSamples(FormatOfCode(code), lengths[i], i + 1));
  }
  return traces;
}

// A named file and what its header must be read as.
struct Case {
  const char* name;
  SegyDescription description;
  // How the reader is expected to have settled the byte order: kConstant where the file carries
  // the byte-order constant, otherwise kLegacy for big-endian files and kOnlyLittleFits for the
  // little-endian one.
  OrderEvidence evidence;
};

// Builds a description whose fixed-length flag agrees with its traces. A caller that adds traces
// afterwards has to keep their lengths equal or reset the flag.
SegyDescription Described(int revision, ByteOrder order, int code,
                          std::vector<std::size_t> lengths) {
  SegyDescription d;
  d.revision = revision;
  d.order = order;
  d.formatCode = code;
  d.traces = Traces(code, std::move(lengths));
  // True until a length differs from the first: {40, 40, 40} keeps it, {20, 3, 0, 41} clears it at
  // the 3. Without traces the loop does not run, so traces[0] is not touched and the flag stays
  // true.
  d.fixedLength = true;
  for (const auto& trace : d.traces)
    d.fixedLength = d.fixedLength && trace.size() == d.traces[0].size();
  return d;
}

// Shared by HeaderAndTraces and RecodeKeepsEveryOtherByte, so a new case has to be both readable
// and convertible to codes 1 and 5.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back(
      {"Rev0Big", Described(0, ByteOrder::kBig, 1, {40, 40, 40}), OrderEvidence::kLegacy});
  {
    // Little-endian with no constant to say so: the order has to be found from which reading of
    // the header makes sense.
    Case c{"Rev1LittleWithoutConstant", Described(1, ByteOrder::kLittle, 5, {33, 33}),
           OrderEvidence::kOnlyLittleFits};
    c.description.encoding = TextEncoding::kAscii;
    cases.push_back(c);
  }
  {
    Case c{"Rev1ExtendedTexts", Described(1, ByteOrder::kBig, 1, {25, 25, 25, 25}),
           OrderEvidence::kLegacy};
    c.description.extendedTexts = 2;
    cases.push_back(c);
  }
  {
    // The third trace has no samples, so it is a header alone and its sample range is empty.
    Case c{"Rev1VariableTextsAndLengths", Described(1, ByteOrder::kBig, 5, {20, 3, 0, 41}),
           OrderEvidence::kLegacy};
    c.description.extendedTexts = 3;
    // The header test still expects a count of 3 next to this flag, so the reader has to find how
    // many texts there are.
    c.description.variableTexts = true;
    cases.push_back(c);
  }
  {
    Case c{"Rev2LittleEverything", Described(2, ByteOrder::kLittle, 1, {30, 7, 18}),
           OrderEvidence::kConstant};
    SegyDescription& d = c.description;
    d.orderConstant = true;
    d.encoding = TextEncoding::kAscii;
    d.extendedTexts = 1;
    d.extendedTraceHeaders = 2;
    d.trailers = 2;
    d.stateTraces = true;
    // Puts a gap before the first trace, so its place cannot be worked out from the headers before
    // it alone.
    d.firstTracePadding = 100;
    cases.push_back(c);
  }
  {
    // The one case with 8-byte samples. Both target codes have 4-byte samples, so the output is
    // shorter than the input and the trailer after the traces moves.
    Case c{"Rev2BigDoubles", Described(2, ByteOrder::kBig, 6, {18, 18}), OrderEvidence::kConstant};
    c.description.orderConstant = true;
    c.description.trailers = 1;
    cases.push_back(c);
  }
  {
    Case c{"Rev2ExtendedSampleCount", Described(2, ByteOrder::kBig, 5, {70, 70}),
           OrderEvidence::kConstant};
    c.description.orderConstant = true;
    c.description.extendedSampleCount = true;
    cases.push_back(c);
  }
  {
    // No traces, yet a trailer: the place of the first trace is then where the trailer begins.
    Case c{"Rev2BigNoTraces", Described(2, ByteOrder::kBig, 1, {}), OrderEvidence::kConstant};
    c.description.orderConstant = true;
    c.description.trailers = 1;
    cases.push_back(c);
  }
  return cases;
}

// A view that does not own the bytes, so the file must outlive it. Every caller passes a named
// SegyFile; a temporary would leave the view dangling.
std::span<const std::byte> Bytes(const SegyFile& file) {
  return file.bytes;
}

TEST(Segy, HeaderAndTraces) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const SegyDescription& d = c.description;
    const SegyFile file = WriteSegy(d);
    MemorySource in(Bytes(file));
    std::vector<std::byte> head;
    // Fills head with the bytes taken from the source while reading the header. WalkTraces below
    // needs that same head and the same source, which has already moved past them.
    const segy::HeadRead read = segy::ReadFileHeader(in, {}, head);
    // Stops before the header is dereferenced. The message dereferences the problem, which is fine
    // because it is evaluated only when the check fails.
    ASSERT_TRUE(read.header) << segy::ProblemText(*read.problem);
    const segy::FileHeader& h = *read.header;
    EXPECT_EQ(h.revisionMajor, d.revision);
    EXPECT_EQ(h.order, d.order);
    EXPECT_EQ(h.evidence, c.evidence);
    EXPECT_EQ(h.encoding, d.encoding);
    EXPECT_EQ(h.extendedTextualHeaders, d.revision >= 1 ? d.extendedTexts : 0);
    EXPECT_EQ(h.extendedTextVariable, d.variableTexts);
    EXPECT_EQ(h.formatCode, d.formatCode);
    // The first trace's length stands in the file header even when lengths vary: {20, 3, 0, 41}
    // gives 20.
    EXPECT_EQ(h.samplesPerTrace, d.traces.empty() ? 0 : d.traces[0].size());
    EXPECT_EQ(h.sampleInterval, d.sampleInterval);
    EXPECT_EQ(h.fixedLength, d.fixedLength);
    EXPECT_EQ(h.extendedTraceHeaders, d.extendedTraceHeaders);
    EXPECT_EQ(h.trailerStanzas, d.trailers);
    // The writer reports where samples begin, so the trace's own header bytes are taken off to get
    // the start of the trace. With no samples listed, the expected place is the end of the file
    // less the trailers.
    EXPECT_EQ(h.firstTrace, file.samples.empty() ? file.bytes.size() - h.TrailerBytes()
                                                 : file.samples[0].begin - h.TraceHeaderBytes());
    const segy::TraceWalk walk = segy::WalkTraces(h, head, in);
    EXPECT_FALSE(walk.problem) << segy::ProblemText(*walk.problem);
    EXPECT_EQ(walk.traces, d.traces.size());
    EXPECT_TRUE(segy::LooksLikeSegy(Bytes(file)));
  }
}

// The file recoded, and what it must be: the input with the new code and each sample as the
// reference model converts it.
struct Expected {
  std::vector<std::byte> bytes;
  RecodeCounts counts;
};

// Builds the output independently of the code under test, by alternating stretches copied from the
// input with samples converted by the reference model. The file must have been written from this
// same description, as samples[t] and traces[t] are taken as one trace.
Expected ExpectedOutput(const SegyDescription& d, const SegyFile& file, int toCode,
                        Rounding rounding) {
  const ArrayFormat from = FormatOfCode(d.formatCode);
  const ArrayFormat to = FormatOfCode(toCode);
  Expected expected;
  // Position in the input, not in the output: the two drift apart once samples change size.
  std::uint64_t copied = 0;
  const auto copy = [&](std::uint64_t end) {
    expected.bytes.insert(expected.bytes.end(), file.bytes.begin() + static_cast<long>(copied),
                          file.bytes.begin() + static_cast<long>(end));
    copied = end;
  };
  for (std::size_t t = 0; t < file.samples.size(); ++t) {
    copy(file.samples[t].begin);
    std::vector<std::uint64_t> results;
    for (const std::uint64_t pattern : d.traces[t]) {
      const reference::Recoded r = reference::RecodeElement(from, to, rounding, pattern);
      results.push_back(r.pattern);
      reference::AddTo(r.kinds, expected.counts);
    }
    // Samples keep the file's own byte order; a conversion changes their format alone.
    const std::vector<std::byte> samples = EncodeElements(to, d.order, results);
    expected.bytes.insert(expected.bytes.end(), samples.begin(), samples.end());
    // Steps over the old samples, so that the next copy starts at the bytes after them.
    copied = file.samples[t].end;
  }
  // What follows the last samples, such as trailers. With no traces this copies the whole file.
  copy(file.bytes.size());
  const std::uint64_t at = segy::kFormatCodeOffset;
  // The format code lies before the first trace, so its offset is the same in input and output.
  // Code 5 becomes the bytes 0, 5 big-endian and 5, 0 little-endian.
  expected.bytes[at] = std::byte(d.order == ByteOrder::kBig ? 0 : toCode);
  expected.bytes[at + 1] = std::byte(d.order == ByteOrder::kBig ? toCode : 0);
  return expected;
}

TEST(Segy, RecodeKeepsEveryOtherByte) {
  for (const Case& c : Cases()) {
    // One of the two codes can be the file's own. The samples must then come out unchanged, and
    // the counts must still match the model's.
    for (const int toCode : {1, 5}) {
      for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
        SCOPED_TRACE(std::string(c.name) + " to code " + std::to_string(toCode) + ", " +
                     RoundingName(rounding));
        const SegyFile file = WriteSegy(c.description);
        const Expected expected = ExpectedOutput(c.description, file, toCode, rounding);
        // The same file is converted with its size known and unknown, and both must give the same
        // bytes and counts.
        for (const bool sized : {true, false}) {
          MemorySource memory(Bytes(file));
          UnsizedSource unsized(Bytes(file));
          ByteSource& in = sized ? static_cast<ByteSource&>(memory) : unsized;
          MemorySink out;
          RecodeCounts counts;
          const segy::RecodeResult result =
              segy::RecodeFile({{}, toCode, rounding}, in, out, counts);
          ASSERT_FALSE(result.problem) << segy::ProblemText(*result.problem);
          ASSERT_EQ(result.end.outcome, StreamOutcome::kDone);
          EXPECT_EQ(result.traces, c.description.traces.size());
          // Asserted before the comparison, because std::equal with three iterators reads as many
          // bytes from the output as were expected.
          ASSERT_EQ(out.Bytes().size(), expected.bytes.size());
          EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(),
                                 reinterpret_cast<const std::byte*>(out.Bytes().data())));
          EXPECT_EQ(CountsText(counts), CountsText(expected.counts));
        }
      }
    }
  }
}

// A normalized short has 21 to 24 significant bits, which fit binary32's 24, so a value within its
// range converts without loss. Its normalized form is unique, so the way back must restore every
// byte, the format code included.
TEST(Segy, RoundTripKeepsNormalizedShorts) {
  SegyDescription d = Described(1, ByteOrder::kBig, 1, {});
  d.extendedTexts = 1;
  // Eight traces of the same length, which keeps the fixed-length flag set by Described true.
  for (std::uint64_t t = 0; t < 8; ++t) d.traces.push_back(testing::NormalizedShortSamples(500, t));
  const SegyFile file = WriteSegy(d);
  MemorySource in(Bytes(file));
  MemorySink ieee;
  RecodeCounts counts;
  ASSERT_FALSE(segy::RecodeFile({{}, 5, Rounding::kNearest}, in, ieee, counts).problem);
  // Checked before the second conversion, which is handed the same counts.
  EXPECT_EQ(counts.exact, counts.elements);
  const auto* middle = reinterpret_cast<const std::byte*>(ieee.Bytes().data());
  // Reads straight from the first output, so ieee must stay unchanged until the second conversion
  // is done.
  MemorySource back(std::span(middle, ieee.Bytes().size()));
  MemorySink ibm;
  ASSERT_FALSE(segy::RecodeFile({{}, 1, Rounding::kNearest}, back, ibm, counts).problem);
  ASSERT_EQ(ibm.Bytes().size(), file.bytes.size());
  EXPECT_TRUE(std::equal(file.bytes.begin(), file.bytes.end(),
                         reinterpret_cast<const std::byte*>(ibm.Bytes().data())));
}

TEST(Segy, OrderGiven) {
  // Given, the order is the one read, whatever the header adds up to.
  const SegyFile file = WriteSegy(Described(1, ByteOrder::kLittle, 1, {10, 10}));
  const segy::HeadRead little =
      segy::ReadFileHeader(Bytes(file), true, file.bytes.size(), {ByteOrder::kLittle, {}});
  ASSERT_TRUE(little.header);
  EXPECT_EQ(little.header->evidence, OrderEvidence::kGiven);
  const segy::HeadRead big =
      segy::ReadFileHeader(Bytes(file), true, file.bytes.size(), {ByteOrder::kBig, {}});
  ASSERT_TRUE(big.problem);
  EXPECT_EQ(big.problem->offset, 3500U);  // the revision 0x0100 read big-endian is 0x0001
}

TEST(Segy, FromFormatOverridesTheHeader) {
  // The header says 4-byte integers, the samples are IBM floats.
  SegyDescription d = Described(1, ByteOrder::kBig, 1, {12, 12});
  SegyFile file = WriteSegy(d);
  // The low byte of the big-endian format code at 3224, so code 1 becomes 2 while the samples stay
  // as written.
  file.bytes[3225] = std::byte{2};
  MemorySource refused(Bytes(file));
  MemorySink nothing;
  RecodeCounts counts;
  const segy::RecodeResult result =
      segy::RecodeFile({{}, 5, Rounding::kNearest}, refused, nothing, counts);
  ASSERT_TRUE(result.problem);
  EXPECT_EQ(result.problem->offset, segy::kFormatCodeOffset);
  // The refusal has to come before the first byte of output.
  EXPECT_TRUE(nothing.Bytes().empty());
  MemorySource in(Bytes(file));
  MemorySink out;
  // The 1 beside the empty order is the source's code and takes the place of the header's 2.
  ASSERT_FALSE(segy::RecodeFile({{{}, 1}, 5, Rounding::kNearest}, in, out, counts).problem);
  // Made from the file with its code intact. ExpectedOutput overwrites the code with 5, so the
  // changed byte makes no difference.
  const Expected expected = ExpectedOutput(d, WriteSegy(d), 5, Rounding::kNearest);
  EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(),
                         reinterpret_cast<const std::byte*>(out.Bytes().data())));
}

// A change to a good file, and the byte and field it must be refused at.
struct Broken {
  const char* name;
  // Gets the description and the bytes already written from it, so a change has to be made to the
  // bytes to have an effect.
  std::function<void(SegyDescription&, std::vector<std::byte>&)> change;
  std::uint64_t offset;
  const char* field;
  // Compared as a prefix; left empty, it matches whatever the problem says.
  const char* what = "";  // how the words begin, where they say a value
};

// Overwrites size bytes, at most 8, with the most significant first, and does not grow the vector.
// 0x0700 in two bytes is shifted by 8 to give 07, then by 0 to give 00.
void SetBig(std::vector<std::byte>& bytes, std::size_t at, std::size_t size, std::uint64_t value) {
  for (std::size_t i = 0; i < size; ++i) {
    bytes[at + i] = static_cast<std::byte>(value >> (8 * (size - 1 - i)) & 0xFF);
  }
}

// A trace is 240 header bytes and 10 x 4 sample bytes, so the third begins at 3600 + 2 x 280 =
// 4160. Cutting 9 bytes from the end is reported there, at the start of the trace, and not where
// the data stops. A wrong header value is reported at its own field instead.
TEST(Segy, RefusedWithByteAndField) {
  // Rev 2 big-endian, fixed traces of 10 IBM samples (280 bytes) from byte 3600.
  const std::vector<Broken> cases{
      {"ShortFileHeader", [](auto&, auto& b) { b.resize(3000); }, 3000, "file header"},
      {"TraceCutShort", [](auto&, auto& b) { b.erase(b.end() - 9, b.end()); }, 3600 + 2 * 280,
       "trace 3"},
      {"TraceHeaderCutShort", [](auto&, auto& b) { b.resize(3600 + 100); }, 3600, "trace 1"},
      {"NoSamples", [](auto&, auto& b) { SetBig(b, 3220, 2, 0); }, 3220, "samples per trace"},
      {"UnknownCode", [](auto&, auto& b) { SetBig(b, 3224, 2, 99); }, 3224, "format code"},
      {"IntegerCode", [](auto&, auto& b) { SetBig(b, 3224, 2, 2); }, 3224, "format code"},
      {"PairSwappedConstant", [](auto&, auto& b) { SetBig(b, 3296, 4, 0x02010403); }, 3296,
       "byte-order constant", "0x02010403 is neither"},
      {"TextsPastEnd", [](auto&, auto& b) { SetBig(b, 3504, 2, 9); }, 3504,
       "extended textual header count"},
      {"NoEndText", [](auto&, auto& b) { SetBig(b, 3504, 2, 0xFFFF); }, 3504,
       "extended textual header count"},
      {"TrailersPastEnd", [](auto&, auto& b) { SetBig(b, 3528, 4, 2); }, 3528,
       "trailer stanza count"},
      {"WrongTraceCount", [](auto&, auto& b) { SetBig(b, 3512, 8, 4); }, 3512, "trace count"},
      {"FirstTraceInsideHeader", [](auto&, auto& b) { SetBig(b, 3520, 8, 3000); }, 3520,
       "first-trace offset"},
      {"FixedFlag", [](auto&, auto& b) { SetBig(b, 3502, 2, 7); }, 3502, "fixed-length flag"},
      {"Revision", [](auto&, auto& b) { SetBig(b, 3500, 2, 0x0700); }, 3500, "revision",
       "0x0700 is none"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    SegyDescription d = Described(2, ByteOrder::kBig, 1, {10, 10, 10});
    d.orderConstant = true;
    // Makes the header state the trace count and first-trace offset, the fields at 3512 and 3520
    // that two cases then falsify.
    d.stateTraces = true;
    std::vector<std::byte> bytes = WriteSegy(d).bytes;
    c.change(d, bytes);
    // Without a size, a cut is noticed when the data ends, yet the offset and field must be the
    // same as with one.
    for (const bool sized : {true, false}) {
      MemorySource memory(bytes);
      UnsizedSource unsized(bytes);
      ByteSource& in = sized ? static_cast<ByteSource&>(memory) : unsized;
      MemorySink out;
      RecodeCounts counts;
      const segy::RecodeResult result =
          segy::RecodeFile({{}, 5, Rounding::kTruncate}, in, out, counts);
      ASSERT_TRUE(result.problem);
      EXPECT_EQ(result.problem->offset, c.offset) << segy::ProblemText(*result.problem);
      EXPECT_NE(result.problem->field.find(c.field), std::string::npos)
          << segy::ProblemText(*result.problem);
      EXPECT_EQ(result.problem->what.substr(0, std::strlen(c.what)), c.what);
    }
  }
}

TEST(Segy, VariableSamplesPastTheEnd) {
  SegyDescription d = Described(1, ByteOrder::kBig, 5, {10, 4, 12});
  std::vector<std::byte> bytes = WriteSegy(d).bytes;
  // The file header, then the first trace's header and its ten 4-byte samples: 3880.
  const std::size_t second = 3600 + 240 + 40;
  // The trace now claims 240 + 500 x 4 = 2240 bytes, but 544 are left from its start.
  SetBig(bytes, second + segy::kTraceSamplesOffset, 2, 500);
  MemorySource in(bytes);
  std::vector<std::byte> head;
  const segy::HeadRead read = segy::ReadFileHeader(in, {}, head);
  // The file header itself is still good; the problem shows up when the traces are walked.
  ASSERT_TRUE(read.header);
  const segy::TraceWalk walk = segy::WalkTraces(*read.header, head, in);
  ASSERT_TRUE(walk.problem);
  EXPECT_EQ(walk.problem->offset, second);
  EXPECT_EQ(walk.problem->field, "trace 2");
  // The walk has already read from the first source, so the conversion gets a fresh one and must
  // report the same place.
  MemorySource again(bytes);
  MemorySink out;
  RecodeCounts counts;
  const segy::RecodeResult result =
      segy::RecodeFile({{}, 1, Rounding::kTruncate}, again, out, counts);
  ASSERT_TRUE(result.problem);
  EXPECT_EQ(result.problem->offset, second);
  EXPECT_EQ(result.problem->field, "trace 2");
}

TEST(Segy, LooksLikeSegy) {
  const SegyFile file = WriteSegy(Described(1, ByteOrder::kBig, 1, {4}));
  EXPECT_TRUE(segy::LooksLikeSegy(Bytes(file)));
  // One byte short of the 3200-byte text and the 400-byte binary header.
  EXPECT_FALSE(segy::LooksLikeSegy(Bytes(file).first(3599)));
  // Samples only: System/360 patterns are not text.
  const std::vector<std::uint64_t> samples = testing::EdgeSamples(ArrayFormat::kHfpShort, 900, 3);
  // 900 samples of 4 bytes make exactly 3600, so the length is enough and the content has to
  // decide.
  EXPECT_FALSE(
      segy::LooksLikeSegy(EncodeElements(ArrayFormat::kHfpShort, ByteOrder::kBig, samples)));
}

TEST(PrefixSource, GivesThePrefixAgain) {
  std::vector<std::byte> bytes(5000);
  // Multiplying by 7 gives neighbouring bytes different values and repeats after 256, so data
  // shifted by less than that is noticed.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(i * 7);
  // No prefix, one that fits in a single short read, and one longer than the 5000 bytes there are.
  for (const std::size_t prefix : {std::size_t{0}, std::size_t{10}, std::size_t{9000}}) {
    UnsizedSource unsized(bytes);
    PrefixSource in(unsized, prefix);
    // Looked at before the first Read: the prefix is already held and is cut to the length of the
    // data.
    EXPECT_EQ(in.Prefix().size(), std::min(prefix, bytes.size()));
    // Room for a last request of 333 bytes that starts at the end of the 5000.
    std::string all(8000, '\0');
    std::size_t filled = 0;
    while (const std::size_t got = in.Read(all.data() + filled, 333)) filled += got;
    ASSERT_EQ(filled, bytes.size());
    EXPECT_TRUE(
        std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::byte*>(all.data())));
  }
}

}  // namespace
}  // namespace kelvarin
