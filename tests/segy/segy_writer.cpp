// SEG-Y files made for the tests.
#include "segy_writer.h"

#include <array>
#include <string>
#include <string_view>

namespace kelvarin::testing {

namespace {

using segy::kTextualHeaderBytes;

// Builds a SEG-Y file in memory from a description, and makes the sample patterns that go into
// one. WriteSegy grows a single byte vector from front to back: file header, extended texts,
// padding, traces, trailers. The Put helpers write by index and don't grow the vector, so each
// section is resized before it is written. Where filler and fields share bytes, the filler goes
// first and the fields overwrite it. Varied content comes from Mix, which depends on its argument
// alone, so equal descriptions give equal files.
std::uint64_t Mix(std::uint64_t i) {
  std::uint64_t z = (i + 1) * UINT64_C(0x9E3779B97F4A7C15);
  z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
  z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
  return z ^ (z >> 31);
}

// Stores the low `size` bytes of `value` and drops higher bits: 70000 in 2 bytes is stored as
// 4464. `size` is at most 8, as a shift by 64 or more is undefined.
void Put(std::vector<std::byte>& bytes, std::uint64_t offset, std::size_t size, ByteOrder order,
         std::uint64_t value) {
  for (std::size_t i = 0; i < size; ++i) {
    // For 4000 (0x0FA0) in 2 bytes, big-endian shifts by 8 then 0 and gives 0F A0; little-endian
    // shifts by 0 then 8 and gives A0 0F.
    const std::size_t shift = 8 * (order == ByteOrder::kBig ? size - 1 - i : i);
    bytes[offset + i] = static_cast<std::byte>(value >> shift & 0xFF);
  }
}

// ASCII to EBCDIC (code page 037) for the characters the made texts use.
unsigned char ToEbcdic(char c) {
  // EBCDIC letters lie in three runs with gaps between them, so one offset from 'A' can't serve:
  // 'I' is 0xC9 but 'J' is 0xD1.
  if (c >= 'A' && c <= 'I') return static_cast<unsigned char>(0xC1 + (c - 'A'));
  if (c >= 'J' && c <= 'R') return static_cast<unsigned char>(0xD1 + (c - 'J'));
  if (c >= 'S' && c <= 'Z') return static_cast<unsigned char>(0xE2 + (c - 'S'));
  if (c >= 'a' && c <= 'i') return static_cast<unsigned char>(0x81 + (c - 'a'));
  if (c >= 'j' && c <= 'r') return static_cast<unsigned char>(0x91 + (c - 'j'));
  if (c >= 's' && c <= 'z') return static_cast<unsigned char>(0xA2 + (c - 's'));
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(0xF0 + (c - '0'));
  switch (c) {
    case '(':
      return 0x4D;
    case ')':
      return 0x5D;
    case ':':
      return 0x7A;
    case '.':
      return 0x4B;
    case '-':
      return 0x60;
    // The space, and whatever has no case above, becomes the EBCDIC space. A text that uses a new
    // character needs a case here, or the character turns blank.
    default:
      return 0x40;
  }
}

// A 3200-byte card image of 40 lines of 80 characters, `first` on the first line.
void PutText(std::vector<std::byte>& bytes, std::uint64_t offset, segy::TextEncoding encoding,
             std::string_view first, std::uint64_t seed) {
  std::string text;
  for (int line = 1; line <= 40; ++line) {
    // With 40 lines and a step of 64, different seeds never share a Mix argument: seed 1 uses 65
    // to 104, seed 2 starts at 129.
    std::string card =
        line == 1 && !first.empty()
            ? std::string(first)
            : "C" + std::to_string(line) + " LINE " +
                  std::to_string(Mix(seed * 64 + static_cast<std::uint64_t>(line)) % 100000) +
                  " survey text";
    // Pads a short card and cuts a long one, so that 40 cards make exactly the 3200 characters
    // read below.
    card.resize(80, ' ');
    text += card;
  }
  for (std::size_t i = 0; i < kTextualHeaderBytes; ++i) {
    const char c = text[i];
    bytes[offset + i] = static_cast<std::byte>(
        encoding == segy::TextEncoding::kAscii ? static_cast<unsigned char>(c) : ToEbcdic(c));
  }
}

void PutVaried(std::vector<std::byte>& bytes, std::uint64_t offset, std::uint64_t size,
               std::uint64_t seed) {
  for (std::uint64_t i = 0; i < size; ++i) {
    bytes[offset + i] = static_cast<std::byte>(Mix(seed + i) & 0xFF);
  }
}

}  // namespace

SegyFile WriteSegy(const SegyDescription& d) {
  SegyFile file;
  std::vector<std::byte>& bytes = file.bytes;
  const segy::SampleCode* code = segy::SampleCodeOf(d.formatCode);
  // A format code without an entry still gives a file, with 4 bytes a sample; the code itself is
  // written as given.
  const std::uint64_t sampleBytes = code != nullptr ? code->bytes : 4;
  const bool rev2 = d.revision >= 2;
  const int texts = d.revision >= 1 ? d.extendedTexts : 0;
  const std::uint64_t extendedTraceHeaders = rev2 ? d.extendedTraceHeaders : 0;

  // New bytes are zero, so a field that a branch below skips reads as 0, such as the revision at
  // 3500 in a revision 0 file.
  bytes.resize(segy::kFileHeaderBytes + kTextualHeaderBytes * static_cast<std::uint64_t>(texts));
  PutText(bytes, 0, d.encoding, "C 1 CLIENT KELVARIN TESTS", 1);
  const ByteOrder o = d.order;
  // Offsets count from 0 at the start of the file, one less than the standard's byte numbers: 3296
  // here is byte 3297.
  Put(bytes, 3200, 4, o, 7);  // job
  Put(bytes, 3204, 4, o, 11);
  Put(bytes, 3212, 2, o, d.traces.size());
  Put(bytes, 3216, 2, o, d.sampleInterval);
  Put(bytes, 3218, 2, o, 1000);
  // The file header takes its count from the first trace; traces of other lengths state their own
  // in their headers.
  const std::uint64_t samples = d.traces.empty() ? 0 : d.traces.front().size();
  const bool extendedCount = rev2 && d.extendedSampleCount;
  Put(bytes, 3220, 2, o, extendedCount ? 0 : samples);
  if (extendedCount) Put(bytes, 3268, 4, o, samples);
  // Differs from the real sample count, so a reader that takes this field by mistake gets a wrong
  // length.
  Put(bytes, 3222, 2, o, samples + 3);
  Put(bytes, 3224, 2, o, static_cast<std::uint64_t>(d.formatCode));
  Put(bytes, 3226, 2, o, 1);
  Put(bytes, 3228, 2, o, 4);
  Put(bytes, 3254, 2, o, 1);  // measurement system
  if (d.revision >= 1) {
    if (rev2 && d.orderConstant) {
      Put(bytes, 3296, 4, o, 0x01020304);
      // Here the revision is two single bytes, major then minor, which the byte order doesn't
      // touch. In the other branch it is one 16-bit number: revision 1 is 0x0100, stored
      // little-endian as 00 01.
      bytes[3500] = std::byte{static_cast<unsigned char>(d.revision)};
      bytes[3501] = std::byte{0};
    } else {
      Put(bytes, 3500, 2, o, static_cast<std::uint64_t>(d.revision) << 8);
    }
    Put(bytes, 3502, 2, o, d.fixedLength ? 1 : 0);
    Put(bytes, 3504, 2, o, d.variableTexts ? 0xFFFF : static_cast<std::uint64_t>(texts));
  }
  std::uint64_t firstTrace = bytes.size();
  if (rev2) {
    Put(bytes, 3506, 4, o, extendedTraceHeaders);
    Put(bytes, 3510, 2, o, 1);  // time basis
    if (d.stateTraces) Put(bytes, 3512, 8, o, d.traces.size());
    firstTrace += d.firstTracePadding;
    // Without padding the offset stays 0 and the traces follow the texts directly.
    if (d.firstTracePadding != 0) Put(bytes, 3520, 8, o, firstTrace);
    Put(bytes, 3528, 4, o, d.trailers);
  }
  for (int i = 0; i < texts; ++i) {
    const bool last = d.variableTexts && i == texts - 1;
    PutText(bytes, segy::kFileHeaderBytes + kTextualHeaderBytes * static_cast<std::uint64_t>(i),
            d.encoding, last ? "((SEG: EndText))" : "((SEG: Extended))",
            10 + static_cast<std::uint64_t>(i));
  }
  // Has to be taken before the resize, after which the difference would be 0.
  const std::uint64_t padding = firstTrace - bytes.size();
  bytes.resize(firstTrace);
  PutVaried(bytes, firstTrace - padding, padding, 77);

  const std::uint64_t headerBytes = segy::kTraceHeaderBytes * (1 + extendedTraceHeaders);
  for (std::size_t t = 0; t < d.traces.size(); ++t) {
    const std::uint64_t at = bytes.size();
    const std::vector<std::uint64_t>& trace = d.traces[t];
    bytes.resize(at + headerBytes + trace.size() * sampleBytes);
    // Fills the standard and extended trace headers; done after the Puts below, it would wipe out
    // their fields.
    PutVaried(bytes, at, headerBytes, 1000 + t * 977);
    Put(bytes, at, 4, o, t + 1);  // trace sequence number
    Put(bytes, at + segy::kTraceSamplesOffset, 2, o, trace.size());
    Put(bytes, at + 116, 2, o, d.sampleInterval);
    const std::uint64_t first = at + headerBytes;
    for (std::size_t s = 0; s < trace.size(); ++s) {
      Put(bytes, first + s * sampleBytes, sampleBytes, o, trace[s]);
    }
    // The vector ends at this trace's last sample only until the next resize. With a trace at
    // 3600, a 240-byte header and ten 4-byte samples, the range is 3840 to 3880, end excluded.
    file.samples.push_back({first, bytes.size()});
  }
  for (std::uint32_t i = 0; i < (rev2 ? d.trailers : 0); ++i) {
    const std::uint64_t at = bytes.size();
    bytes.resize(at + kTextualHeaderBytes);
    PutText(bytes, at, d.encoding, "((SEG: Trailer))", 500 + i);
  }
  return file;
}

std::vector<std::uint64_t> EdgeSamples(ArrayFormat format, std::size_t count, std::uint64_t seed) {
  std::vector<std::uint64_t> samples;
  switch (format) {
    case ArrayFormat::kHfpShort:
      // 0x41100000 is 1 and 0x42640000 is 100. 0x60FFFFFF equals binary32's largest finite value,
      // and 0x61100000 is 2^128, just beyond it.
      samples = {0x00000000, 0x80000000, 0x41100000, 0xC1100000, 0x00100000, 0x80100000, 0x7FFFFFFF,
                 0xFFFFFFFF, 0x40012345, 0x3F000001, 0x00ABCDEF, 0x80000001, 0x61100000, 0x60FFFFFF,
                 0x21100000, 0x20100000, 0x1A123456, 0x42640000, 0x3E999999, 0x7F000000};
      break;
    case ArrayFormat::kBinary32:
      samples = {0x00000000, 0x80000000, 0x3F800000, 0xBF800000, 0x00000001, 0x80000001, 0x007FFFFF,
                 0x00800000, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00001,
                 0x7F800001, 0x3F800001, 0x0DA24260, 0x3DCCCCCD, 0x4B7FFFFF, 0x33800000};
      break;
    default:
      // Serves the formats without a case of their own. Read as binary64, 0x47EFFFFFE0000000 is
      // binary32's largest value and 0x47EFFFFFF0000000 lies halfway from it to 2^128, where
      // rounding decides.
      samples = {0x0000000000000000, 0x8000000000000000, 0x3FF0000000000000, 0x0000000000000001,
                 0x000FFFFFFFFFFFFF, 0x7FEFFFFFFFFFFFFF, 0x7FF0000000000000, 0xFFF0000000000000,
                 0x7FF8000000000000, 0x7FF0000000000001, 0x47EFFFFFE0000000, 0x47EFFFFFF0000000,
                 0x3690000000000000, 0x36A0000000000001, 0x3FB999999999999A, 0x4FEFFFFFFFFFFFFF,
                 0x2FB0000000000000, 0xC00921FB54442D18};
      break;
  }
  const std::uint64_t mask = ElementSize(format) == 8 ? ~std::uint64_t{0} : 0xFFFFFFFF;
  // Adds nothing when the list already reaches `count`; the resize below then cuts it. Of the 20
  // short patterns, a count of 8 keeps the first 8, and 25 adds 5 varied ones.
  for (std::uint64_t i = 0; samples.size() < count; ++i)
    samples.push_back(Mix(seed * 7919 + i) & mask);
  samples.resize(count);
  return samples;
}

// The 24-bit fraction of a short fits binary32's 24-bit significand, so with the exponent kept in
// range each pattern converts exactly.
std::vector<std::uint64_t> NormalizedShortSamples(std::size_t count, std::uint64_t seed) {
  std::vector<std::uint64_t> samples;
  for (std::uint64_t i = 0; samples.size() < count; ++i) {
    std::uint64_t pattern = Mix(seed * 104729 + i) & 0xFFFFFFFF;
    // Within binary32's normal range: characteristics 34 (16^-30) to 96 (16^32).
    const std::uint64_t characteristic = 34 + (pattern >> 24 & 0x7F) % 63;
    pattern = (pattern & 0x80FFFFFF) | characteristic << 24;
    // A leading hex digit of 0 becomes 1, which normalizes the pattern and rules out zero:
    // 0x42012345 becomes 0x42112345.
    if ((pattern & 0x00F00000) == 0) pattern |= 0x00100000;
    samples.push_back(pattern);
  }
  return samples;
}

}  // namespace kelvarin::testing
