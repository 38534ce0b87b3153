// The SEG-Y file header: the textual header, the binary header's fields, the byte order they are
// in, the extended textual headers and where the traces begin.
#include <algorithm>
#include <array>
#include <string_view>

#include <kelvarin/segy.h>
#include "file_fields.h"

namespace kelvarin::segy {

namespace {

// Turns the first bytes of a SEG-Y file into a FileHeader, a Problem that names the field at
// fault, or a request for more bytes. The byte order comes from the caller, from the byte-order
// constant, or from trying big-endian and then little-endian and keeping the one whose fields
// agree with each other and with the file size. A Reading does this for one order: the revision
// decides which fields exist, then come the extended texts, the first trace and the sums over the
// traces. The overload for a ByteSource repeats the whole parse on a growing buffer until nothing
// more is needed, so no state is carried between attempts.
constexpr std::uint32_t kOrderMark = 0x01020304;
// The constant is fetched big-endian whatever the file's order, so this value means that the file
// is little-endian.
constexpr std::uint32_t kOrderMarkReversed = 0x04030201;

// The stanza that ends a variable number of extended textual headers, in either encoding.
constexpr std::string_view kEndText = "((SEG: EndText))";
constexpr std::array<unsigned char, 16> kEndTextEbcdic{
    0x4D, 0x4D, 0xE2, 0xC5, 0xC7, 0x7A, 0x40, 0xC5, 0x95, 0x84, 0xE3, 0x85, 0xA7, 0xA3, 0x5D, 0x5D};

// The offset in the Problem counts from 0, while the field's name gives 1-based byte numbers.
Problem ProblemAt(const FieldAt& field, std::string what) {
  return {field.offset, FieldName(field), std::move(what)};
}

// "0x0100": written by hand, so that the text is the same on every C library.
std::string Hex(std::uint64_t value, int digits) {
  std::string text = "0x";
  // Digits run from the highest nibble down, and anything above `digits` of them is cut: 0x100
  // with 4 digits gives "0x0100".
  for (int i = digits - 1; i >= 0; --i) text += "0123456789ABCDEF"[value >> (4 * i) & 0xF];
  return text;
}

// Only the start of the record is compared, so the stanza must stand at its very first byte. The
// record must be at least as long as the text, since std::equal does not check the second range's
// end; the caller passes a full textual header.
bool IsEndText(std::span<const std::byte> record) {
  const auto matches = [&](auto&& text) {
    return std::equal(text.begin(), text.end(), record.begin(), [](auto a, std::byte b) {
      return static_cast<unsigned char>(a) == std::to_integer<unsigned char>(b);
    });
  };
  return matches(kEndText) || matches(kEndTextEbcdic);
}

bool IsEbcdicText(unsigned char c) {
  return c == 0x40 || (c >= 0x4A && c <= 0x7F) || (c >= 0x81 && c <= 0xA9) ||
         (c >= 0xC0 && c <= 0xF9);
}
// 0x40 is a blank in EBCDIC and "@" in ASCII. It is left out here so that the blanks padding an
// EBCDIC header do not count as ASCII.
bool IsAsciiText(unsigned char c) {
  return (c >= 0x20 && c < 0x7F && c != 0x40) || c == '\n' || c == '\r';
}

// The two character sets overlap, for example at 0x4A to 0x7E, so one byte may count in both and
// the sum can exceed the length of the text.
struct TextCounts {
  std::size_t ebcdic = 0;
  std::size_t ascii = 0;
};
TextCounts CountText(std::span<const std::byte> text) {
  TextCounts counts;
  for (const std::byte b : text) {
    const auto c = std::to_integer<unsigned char>(b);
    counts.ebcdic += IsEbcdicText(c) ? 1U : 0U;
    counts.ascii += IsAsciiText(c) ? 1U : 0U;
  }
  return counts;
}

// The binary header read in one byte order, and what the rest of the file says of it.
class Reading {
 public:
  Reading(std::span<const std::byte> bytes, bool atEnd, std::optional<std::uint64_t> size,
          const ReadOptions& options, ByteOrder order, bool marked)
      : m_bytes(bytes),
        m_atEnd(atEnd),
        m_size(size),
        m_options(options),
        m_order(order),
        m_marked(marked) {}

  HeadRead Read();

 private:
  std::uint64_t Get(const FieldAt& field) const {
    return Field(m_bytes, field.offset, field.bytes, m_order);
  }
  std::int64_t GetSigned(const FieldAt& field) const {
    return SignedField(m_bytes, field.offset, field.bytes, m_order);
  }
  std::optional<Problem> Revision(FileHeader& header) const;
  std::optional<Problem> Format(FileHeader& header) const;
  HeadRead ExtendedTexts(FileHeader& header) const;
  std::optional<Problem> Traces(const FileHeader& header) const;

  std::span<const std::byte> m_bytes;
  // No more bytes will come: a missing record is then a problem instead of a reason to ask for
  // more.
  bool m_atEnd;
  // Empty when the source does not know its length; the checks against the end of the file are
  // then skipped.
  std::optional<std::uint64_t> m_size;
  // A reference, as the bytes are a view: both must outlive the Reading, which ReadFileHeader uses
  // only as a temporary within its own call.
  const ReadOptions& m_options;
  ByteOrder m_order;
  bool m_marked;  // the byte-order constant is there: the revision is two bytes
};

std::optional<Problem> Reading::Revision(FileHeader& header) const {
  // With the constant present the revision is a major and a minor byte in that sequence in either
  // order. Without it, it is one 16-bit number in the order being tried: a little-endian rev 1
  // stored as 00 01 reads as 0x0100, but as 0x0001 in the big-endian trial, which is refused
  // below.
  if (m_marked) {
    header.revisionMajor = std::to_integer<int>(m_bytes[kRevision.offset]);
    header.revisionMinor = std::to_integer<int>(m_bytes[kRevision.offset + 1]);
  } else {
    const std::uint64_t revision = Get(kRevision);
    header.revisionMajor = static_cast<int>(revision >> 8);
    header.revisionMinor = static_cast<int>(revision & 0xFF);
  }
  // Revisions 0 and 1 are accepted with minor 0 only, revision 2 with any minor.
  const bool known = (header.revisionMajor == 0 && header.revisionMinor == 0) ||
                     (header.revisionMajor == 1 && header.revisionMinor == 0) ||
                     header.revisionMajor == 2;
  if (known) return std::nullopt;
  return ProblemAt(kRevision, Hex(Get(kRevision), 4) + " is none of rev 0 (0x0000), rev 1 " +
                                  "(0x0100) and rev 2 (0x02nn)");
}

std::optional<Problem> Reading::Format(FileHeader& header) const {
  header.headerFormatCode = static_cast<int>(GetSigned(kFormat));
  // The caller's code replaces the header's before the check, so a file whose own code is unknown
  // can still be read; headerFormatCode keeps what the file says.
  header.formatCode = m_options.formatCode.value_or(header.headerFormatCode);
  if (SampleCodeOf(header.formatCode) != nullptr) return std::nullopt;
  return ProblemAt(kFormat, std::to_string(header.formatCode) + " is not a sample format code");
}

// Finds where the extended textual headers end and returns the header with firstTrace set there.
// Otherwise the result has no header and holds either a problem or the number of bytes needed.
HeadRead Reading::ExtendedTexts(FileHeader& header) const {
  HeadRead read;
  std::uint64_t end = kFileHeaderBytes;
  if (header.extendedTextVariable) {
    for (;; end += kTextualHeaderBytes) {
      if (m_bytes.size() < end + kTextualHeaderBytes) {
        // Asks for one more record at a time, as the number of records is unknown. The next
        // attempt starts with a fresh FileHeader, so the count below begins at 0 again and no
        // record is counted twice.
        if (!m_atEnd) {
          read.needBytes = end + kTextualHeaderBytes;
          return read;
        }
        read.problem = ProblemAt(kExtendedTexts, "-1 extended textual headers, and no " +
                                                     std::string(kEndText) +
                                                     " stanza before the end of the file at "
                                                     "byte " +
                                                     std::to_string(m_bytes.size()));
        return read;
      }
      // The record with the end stanza is counted as well.
      ++header.extendedTextualHeaders;
      if (IsEndText(m_bytes.subspan(end, kTextualHeaderBytes))) {
        end += kTextualHeaderBytes;
        break;
      }
    }
  } else {
    // A stated count needs no look at the records themselves: 2 of them end at 3600 + 2 * 3200 =
    // 10000, whether or not those bytes have been read.
    end += kTextualHeaderBytes * header.extendedTextualHeaders;
    if (m_size && end > *m_size) {
      read.problem = ProblemAt(kExtendedTexts, std::to_string(header.extendedTextualHeaders) +
                                                   " extended textual headers of 3200 bytes end "
                                                   "at byte " +
                                                   std::to_string(end) +
                                                   ", past the end of the file at byte " +
                                                   std::to_string(*m_size));
      return read;
    }
  }
  header.firstTrace = end;
  read.header = header;
  return read;
}

// Checks the header against the file size. Each comparison comes before the subtraction that
// relies on it, as the unsigned differences would otherwise wrap to huge numbers.
std::optional<Problem> Reading::Traces(const FileHeader& header) const {
  if (!m_size) return std::nullopt;  // the traces are seen as they come
  const std::uint64_t size = *m_size;
  if (header.firstTrace > size) {
    return ProblemAt(kFirstTrace, "the first trace at byte " + std::to_string(header.firstTrace) +
                                      " is past the end of the file at byte " +
                                      std::to_string(size));
  }
  if (header.TrailerBytes() > size - header.firstTrace) {
    return ProblemAt(kTrailers, std::to_string(header.trailerStanzas) +
                                    " trailer stanzas of 3200 bytes, and only " +
                                    std::to_string(size - header.firstTrace) +
                                    " bytes after the file header");
  }
  const std::uint64_t traceBytes = size - header.firstTrace - header.TrailerBytes();
  // Traces of their own lengths cannot be counted by division, so the checks end here for them.
  if (!header.fixedLength) return std::nullopt;
  // Without samples the file is accepted only if no trace bytes follow the headers.
  if (header.samplesPerTrace == 0) {
    if (traceBytes == 0) return std::nullopt;
    return ProblemAt(kSamples, "0 samples per trace, with " + std::to_string(traceBytes) +
                                   " bytes of traces after the file header");
  }
  // The sample count is widened first, so that the product is computed in 64 bits.
  const std::uint64_t oneTrace =
      header.TraceHeaderBytes() + std::uint64_t{header.samplesPerTrace} * header.SampleBytes();
  const std::uint64_t traces = traceBytes / oneTrace;
  if (traceBytes % oneTrace != 0) {
    // With 240 bytes of headers and 1000 samples of 4 bytes a trace takes 4240 bytes; 10000 bytes
    // then hold 2 traces and 1520 bytes of a third, so the problem names trace 3 and the offset
    // where it starts.
    const std::uint64_t at = header.firstTrace + traces * oneTrace;
    return Problem{at, "trace " + std::to_string(traces + 1),
                   "the traces end " + std::to_string(traceBytes % oneTrace) +
                       " bytes into a trace of " + std::to_string(oneTrace) + " bytes (" +
                       std::to_string(header.TraceHeaderBytes()) + " bytes of headers and " +
                       std::to_string(header.samplesPerTrace) + " samples of " +
                       std::to_string(header.SampleBytes()) + " bytes, as " + FieldName(kSamples) +
                       " and " + FieldName(kFormat) + " say)"};
  }
  // A count of 0 means that the header states none.
  if (header.statedTraces != 0 && header.statedTraces != traces) {
    return ProblemAt(kTraceCount, std::to_string(header.statedTraces) + " traces, and the file " +
                                      "holds " + std::to_string(traces));
  }
  return std::nullopt;
}

// The revision must be read first, since it decides which of the later fields are looked at; for
// lower revisions those stay at FileHeader's defaults. When the order is being tried, any problem
// returned here also serves to rule that order out.
HeadRead Reading::Read() {
  FileHeader header;
  header.order = m_order;
  if (auto problem = Revision(header)) return {std::nullopt, std::move(problem), 0};
  if (auto problem = Format(header)) return {std::nullopt, std::move(problem), 0};
  header.sampleInterval = static_cast<std::uint16_t>(Get(kInterval));
  header.samplesPerTrace = static_cast<std::uint32_t>(Get(kSamples));
  if (header.revisionMajor >= 1) {
    const std::uint64_t fixed = Get(kFixedLength);
    if (fixed > 1) {
      return {
          std::nullopt,
          ProblemAt(kFixedLength, std::to_string(fixed) + " is neither 0 "
                                                          "(traces of their own lengths) nor 1"),
          0};
    }
    header.fixedLength = fixed == 1;
    const std::int64_t texts = GetSigned(kExtendedTexts);
    if (texts < -1) {
      return {std::nullopt,
              ProblemAt(kExtendedTexts, std::to_string(texts) + " is neither a count nor -1"), 0};
    }
    header.extendedTextVariable = texts == -1;
    // For -1 the count starts at 0 and ExtendedTexts adds one for each record it passes.
    header.extendedTextualHeaders = texts == -1 ? 0 : static_cast<std::uint64_t>(texts);
  }
  std::uint64_t firstTrace = 0;
  if (header.revisionMajor >= 2) {
    // The 32-bit count wins over the 16-bit one when it is set, as 70000 samples, for instance, do
    // not fit in the older field.
    if (const std::uint64_t extended = Get(kExtendedSamples); extended != 0) {
      header.samplesPerTrace = static_cast<std::uint32_t>(extended);
    }
    header.extendedTraceHeaders = Get(kExtendedTraceHeaders);
    // The field is four bytes wide, but more than 65535 is refused; at that limit the extended
    // headers of one trace already take 65535 * 240 = 15728400 bytes.
    if (header.extendedTraceHeaders > 0xFFFF) {
      return {std::nullopt,
              ProblemAt(kExtendedTraceHeaders,
                        std::to_string(header.extendedTraceHeaders) +
                            " extended trace headers of 240 bytes for every trace"),
              0};
    }
    header.statedTraces = Get(kTraceCount);
    // Kept aside until ExtendedTexts has found where the headers end, because it can only be
    // judged against that.
    firstTrace = Get(kFirstTrace);
    const std::int64_t trailers = GetSigned(kTrailers);
    if (trailers < 0) {
      return {
          std::nullopt,
          ProblemAt(kTrailers, std::to_string(trailers) + " trailer stanzas: an unknown number is "
                                                          "not read"),
          0};
    }
    header.trailerStanzas = static_cast<std::uint64_t>(trailers);
  }
  HeadRead read = ExtendedTexts(header);
  // Passes on either a problem or a request for bytes; in both cases there is no header to go on
  // with.
  if (!read.header) return read;
  if (firstTrace != 0) {
    // A gap between the headers and the first trace is allowed, an overlap is not.
    if (firstTrace < read.header->firstTrace) {
      return {std::nullopt,
              ProblemAt(kFirstTrace, std::to_string(firstTrace) +
                                         " is inside the textual and binary "
                                         "headers, which end at byte " +
                                         std::to_string(read.header->firstTrace)),
              0};
    }
    read.header->firstTrace = firstTrace;
  }
  // Must follow the assignment above, since the sizes are measured from the final first-trace
  // offset.
  if (auto problem = Traces(*read.header)) return {std::nullopt, std::move(problem), 0};
  const TextCounts text = CountText(m_bytes.first(kTextualHeaderBytes));
  // A tie goes to EBCDIC.
  read.header->encoding = text.ascii > text.ebcdic ? TextEncoding::kAscii : TextEncoding::kEbcdic;
  return read;
}

}  // namespace

const char* EvidenceText(OrderEvidence evidence) {
  switch (evidence) {
    case OrderEvidence::kConstant:
      return "the byte-order constant at bytes 3297-3300 reads 0x01020304 in this order";
    case OrderEvidence::kLegacy:
      return "no byte-order constant: the standard's big-endian, in which the binary header adds "
             "up";
    case OrderEvidence::kOnlyLittleFits:
      return "no byte-order constant, and the binary header adds up read little-endian but not "
             "big-endian";
    case OrderEvidence::kGiven:
      return "as --endian says";
  }
  return "";
}

// Gives text such as "byte 3500, revision (bytes 3501-3502): ...", with the offset counted from 0
// and the field's bytes from 1.
std::string ProblemText(const Problem& problem) {
  return "byte " + std::to_string(problem.offset) + ", " + problem.field + ": " + problem.what;
}

// `bytes` must start at the beginning of the file. When the result has needBytes set, the caller
// repeats the call with at least that many bytes, or with `atEnd` true if there are no more.
HeadRead ReadFileHeader(std::span<const std::byte> bytes, bool atEnd,
                        std::optional<std::uint64_t> size, const ReadOptions& options) {
  if (bytes.size() < kFileHeaderBytes) {
    if (!atEnd) return {std::nullopt, std::nullopt, kFileHeaderBytes};
    return {std::nullopt,
            Problem{bytes.size(), "file header (bytes 1-3600)",
                    "the file ends after " + std::to_string(bytes.size()) + " bytes"},
            0};
  }
  // A given order is used without trying the other. The constant is only tested for being nonzero,
  // which does not depend on the order, to tell how the revision is stored.
  if (options.order) {
    HeadRead read = Reading(bytes, atEnd, size, options, *options.order,
                            Field(bytes, kOrderConstant.offset, 4, ByteOrder::kBig) != 0)
                        .Read();
    if (read.header) read.header->evidence = OrderEvidence::kGiven;
    return read;
  }
  const std::uint64_t mark = Field(bytes, kOrderConstant.offset, 4, ByteOrder::kBig);
  if (mark == kOrderMark || mark == kOrderMarkReversed) {
    const ByteOrder order = mark == kOrderMark ? ByteOrder::kBig : ByteOrder::kLittle;
    HeadRead read = Reading(bytes, atEnd, size, options, order, true).Read();
    if (read.header) read.header->evidence = OrderEvidence::kConstant;
    return read;
  }
  if (mark != 0) {
    return {std::nullopt,
            ProblemAt(kOrderConstant, Hex(mark, 8) + " is neither 0x01020304 nor 0x04030201 "
                                                     "nor 0 (--endian says the order)"),
            0};
  }
  HeadRead big = Reading(bytes, atEnd, size, options, ByteOrder::kBig, false).Read();
  // A request for bytes ends the trial as well: little-endian is considered only once big-endian
  // has definitely failed.
  if (!big.problem) return big;  // a header, or more bytes to read first
  HeadRead little = Reading(bytes, atEnd, size, options, ByteOrder::kLittle, false).Read();
  if (little.header) little.header->evidence = OrderEvidence::kOnlyLittleFits;
  // If neither order fits, the big-endian problem is the one reported.
  return little.problem ? big : little;
}

// `bytes` may already hold the start of the file and is left with everything read so far, so the
// caller can go on from there.
HeadRead ReadFileHeader(ByteSource& in, const ReadOptions& options, std::vector<std::byte>& bytes) {
  const std::optional<std::uint64_t> size = in.Size();
  bool atEnd = false;
  for (;;) {
    HeadRead read = ReadFileHeader(bytes, atEnd, size, options);
    if (read.needBytes == 0) return read;
    const std::size_t had = bytes.size();
    // needBytes is set only when the buffer is shorter than that, so each round grows it.
    bytes.resize(read.needBytes);
    std::size_t filled = had;
    // A read may return less than asked for; only 0 ends the filling.
    while (filled < bytes.size()) {
      const std::size_t got =
          in.Read(reinterpret_cast<char*>(bytes.data()) + filled, bytes.size() - filled);
      if (got == 0) break;
      filled += got;
    }
    bytes.resize(filled);
    // A short fill means the end of the input. The next parse then reports a problem where it
    // would have asked for more, so the loop ends.
    atEnd = filled < read.needBytes;
    // The result holds neither a header nor a problem here; the caller has to ask the source
    // whether it failed.
    if (in.Failed()) return {};
  }
}

// A quick guess from the textual header and the format code, with none of the checks of
// ReadFileHeader. Fewer bytes than a whole file header give false.
bool LooksLikeSegy(std::span<const std::byte> start) {
  if (start.size() < kFileHeaderBytes) return false;
  const TextCounts text = CountText(start.first(kTextualHeaderBytes));
  // Nine tenths of the 3200 bytes, 2880, must be text in one of the two encodings, which leaves
  // room for some stray bytes.
  const std::size_t least = kTextualHeaderBytes * 9 / 10;
  if (text.ebcdic < least && text.ascii < least) return false;
  // The order is not known yet, so a known format code in either one is enough.
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const auto code = static_cast<int>(Field(start, kFormat.offset, 2, order));
    if (SampleCodeOf(code) != nullptr) return true;
  }
  return false;
}

}  // namespace kelvarin::segy
