// SEG-Y files: the layout their file header describes (revisions 0, 1 and 2, either byte order),
// and every trace's samples converted between IBM and IEEE floats with every other byte kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <kelvarin/byte_stream.h>
#include <kelvarin/recode.h>
#include <kelvarin/recode_stream.h>

namespace kelvarin::segy {

inline constexpr std::uint64_t kTextualHeaderBytes = 3200;  // and each extended one, and a trailer
inline constexpr std::uint64_t kBinaryHeaderBytes = 400;
inline constexpr std::uint64_t kFileHeaderBytes = kTextualHeaderBytes + kBinaryHeaderBytes;
inline constexpr std::uint64_t kTraceHeaderBytes = 240;  // and each extended trace header
// Offsets from the start of the file (the standard's byte numbers less one).
inline constexpr std::uint64_t kFormatCodeOffset = 3224;
inline constexpr std::uint64_t kTraceSamplesOffset = 114;  // in a trace header

// A sample format code of the binary header, what it means and, for those converted, the array
// format it is.
struct SampleCode {
  int code;
  std::uint32_t bytes;
  const char* meaning;
  std::optional<ArrayFormat> format;  // the codes read; 1 and 5 are also written
};
const SampleCode* SampleCodeOf(int code);  // null for a code the standard does not define

enum class TextEncoding : std::uint8_t { kEbcdic, kAscii };
constexpr const char* EncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::kEbcdic ? "EBCDIC" : "ASCII";
}

// How the byte order was found, in words for `info`.
enum class OrderEvidence : std::uint8_t {
  kConstant,        // the byte-order constant at 3297 reads 0x01020304 in that order
  kLegacy,          // no constant: big-endian, the standard's order, adds up
  kOnlyLittleFits,  // no constant: big-endian does not add up, little-endian does
  kGiven,           // the caller said
};
const char* EvidenceText(OrderEvidence evidence);

// A file that does not add up: where, which field and what is wrong.
struct Problem {
  std::uint64_t offset = 0;  // of the field, or of the trace that does not fit
  std::string field;         // "format code (bytes 3225-3226)"
  std::string what;          // "2 is a 4-byte two's complement integer, which is not converted"
};
// "byte 3224, format code (bytes 3225-3226): ..."
std::string ProblemText(const Problem& problem);

// What the caller knows better than the file.
struct ReadOptions {
  std::optional<ByteOrder> order;
  std::optional<int> formatCode;  // instead of the binary header's
};

// What the file header says, and where the traces begin.
struct FileHeader {
  int revisionMajor = 0;
  int revisionMinor = 0;
  ByteOrder order = ByteOrder::kBig;
  OrderEvidence evidence = OrderEvidence::kLegacy;
  TextEncoding encoding = TextEncoding::kEbcdic;
  std::uint64_t extendedTextualHeaders = 0;
  bool extendedTextVariable = false;  // the count is -1: up to the "((SEG: EndText))" stanza
  int headerFormatCode = 0;           // as the binary header has it
  int formatCode = 0;                 // the one read: the header's, or the caller's
  std::uint32_t samplesPerTrace = 0;
  std::uint16_t sampleInterval = 0;  // microseconds (or the unit of the survey)
  bool fixedLength = true;
  std::uint64_t extendedTraceHeaders = 0;  // after every trace header
  std::uint64_t statedTraces = 0;          // rev 2's count; 0 when not stated
  std::uint64_t trailerStanzas = 0;
  std::uint64_t firstTrace = 0;  // where the first trace header begins

  std::uint32_t SampleBytes() const;  // of formatCode
  std::uint64_t TraceHeaderBytes() const { return kTraceHeaderBytes * (1 + extendedTraceHeaders); }
  std::uint64_t TrailerBytes() const { return kTextualHeaderBytes * trailerStanzas; }
};

// The file header read from the first bytes of a file. `size` is the whole file's, where known.
struct HeadRead {
  std::optional<FileHeader> header;
  std::optional<Problem> problem;
  std::uint64_t needBytes = 0;  // neither: the file header is longer; read this many and again
};
// `bytes` is the start of the file; `atEnd` says that the file holds no more.
HeadRead ReadFileHeader(std::span<const std::byte> bytes, bool atEnd,
                        std::optional<std::uint64_t> size, const ReadOptions& options);

// Reads the file header from `in`, into `bytes`: the bytes read, no more than the header holds
// (up to its last extended textual header). A failure to read gives neither a header nor a
// problem: in.Error() says why.
HeadRead ReadFileHeader(ByteSource& in, const ReadOptions& options, std::vector<std::byte>& bytes);

// The samples in a trace whose header is `traceHeader`: its own count when the traces vary in
// length, the binary header's otherwise.
std::uint64_t TraceSamples(const FileHeader& header, std::span<const std::byte> traceHeader);

// Whether `start` (the first 3600 bytes of a file, or fewer) looks like a SEG-Y file header: a
// textual header of text in one encoding, and a binary header with a sample format code in
// either byte order.
bool LooksLikeSegy(std::span<const std::byte> start);

// The traces after the file header, walked to the end: how many, and whether they fit.
struct TraceWalk {
  std::uint64_t traces = 0;
  std::uint64_t minSamples = 0;
  std::uint64_t maxSamples = 0;
  std::optional<Problem> problem;
};
// `in` holds the bytes after the file header's `bytes`.
TraceWalk WalkTraces(const FileHeader& header, std::span<const std::byte> bytes, ByteSource& in);

// What segy recode is asked.
struct RecodeRequest {
  ReadOptions read;
  int toCode = 5;  // 1 or 5
  Rounding rounding = Rounding::kTruncate;
  bool saturate = false;  // overflows and infinities written as the largest finite magnitude
};

struct RecodeResult {
  std::optional<Problem> problem;  // the file does not add up, or cannot be converted
  std::optional<FileHeader> header;
  RecodeSpec spec;  // what the samples were converted with
  StreamEnd end;    // of the traces; its offsets are the file's
  std::uint64_t traces = 0;
};

// The codes written: 1 (IBM float) and 5 (IEEE float).
std::optional<ArrayFormat> WrittenFormat(int code);

// Reads the file header from `in`, writes it to `out` with the new format code, converts every
// trace's samples and copies every other byte. Nothing is written when the file header is
// refused; a read or write failure, or traces that do not fit, end the run as `end` says.
RecodeResult RecodeFile(const RecodeRequest& request, ByteSource& in, ByteSink& out,
                        RecodeCounts& counts, const ProgressCallback& progress = {});

}  // namespace kelvarin::segy
