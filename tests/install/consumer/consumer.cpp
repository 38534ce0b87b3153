// Converts an array with Recode, a pair of patterns with the processor-order array functions,
// one text with the conversion command and records of a header and elements through the stream
// pipeline, the file header of a SEG-Y file, through the installed headers, and checks the bits and
// the errors Recode returns for arrays it cannot convert. Prints each mismatch and exits with 1.
#include <kelvarin/bulk.h>
#include <kelvarin/conversion.h>
#include <kelvarin/convert.h>
#include <kelvarin/ext_real.h>
#include <kelvarin/formats.h>
#include <kelvarin/outcomes.h>
#include <kelvarin/recode.h>
#include <kelvarin/recode_stream.h>
#include <kelvarin/segy.h>
#include <kelvarin/strict_reading.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
  if (!ok) {
    std::printf("mismatch: %s\n", what);
    ++failures;
  }
}

void ExpectText(const std::string& got, const char* expected, const char* what) {
  if (got != expected) {
    std::printf("mismatch: %s is \"%s\", expected \"%s\"\n", what, got.c_str(), expected);
    ++failures;
  }
}

// System/360 short, big-endian, to binary32, little-endian: 100, -118.625, 0.1 truncated and the
// largest magnitude, which overflows to infinity.
void RecodeShortToBinary32() {
  const std::array<std::uint8_t, 16> in{0x42, 0x64, 0x00, 0x00, 0xC2, 0x76, 0xA0, 0x00,
                                        0x40, 0x19, 0x99, 0x99, 0x7F, 0xFF, 0xFF, 0xFF};
  const std::array<std::uint8_t, 16> expected{0x00, 0x00, 0xC8, 0x42, 0x00, 0x40, 0xED, 0xC2,
                                              0xC8, 0xCC, 0xCC, 0x3D, 0x00, 0x00, 0x80, 0x7F};
  std::array<std::uint8_t, 16> out{};
  kelvarin::RecodeCounts counts;
  kelvarin::Recode(kelvarin::RecodeSpec{}, std::as_bytes(std::span(in)),
                   std::as_writable_bytes(std::span(out)), counts);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != expected[i]) {
      std::printf("mismatch: byte %zu of the binary32 array is %02X, expected %02X\n", i, out[i],
                  expected[i]);
      ++failures;
    }
  }
  Expect(counts.elements == 4, "4 elements counted");
  Expect(counts.exact == 3, "3 exact");
  Expect(counts.overflowed == 1, "1 overflowed");
}

// Arrays that Recode cannot convert are refused with a status, not an end of the program.
void RecodeRefusesWrongSizes() {
  const std::array<std::byte, 6> partial{};
  std::array<std::byte, 8> out{};
  kelvarin::RecodeCounts counts;
  Expect(kelvarin::Recode(kelvarin::RecodeSpec{}, partial, out, counts) ==
             kelvarin::RecodeStatus::kPartialElement,
         "a partial element refused");
  const std::array<std::byte, 12> three{};
  Expect(kelvarin::Recode(kelvarin::RecodeSpec{}, three, out, counts) ==
             kelvarin::RecodeStatus::kOutputTooSmall,
         "a too-small output refused");
  Expect(counts.elements == 0, "nothing counted");
}

void Hfp64ToDoubles() {
  const std::array<std::uint64_t, 2> patterns{0x4110000000000000, 0xC276A00000000000};
  std::array<double, 2> values{};
  Expect(kelvarin::DoublesFromHfp64(patterns, values) == kelvarin::RecodeStatus::kDone,
         "hfp-long to binary64");
  std::array<std::uint64_t, 2> bits{};
  std::memcpy(bits.data(), values.data(), sizeof bits);
  Expect(bits[0] == 0x3FF0000000000000, "hfp-long 4110000000000000 as binary64 3FF0000000000000");
  Expect(bits[1] == 0xC05DA80000000000, "hfp-long C276A00000000000 as binary64 C05DA80000000000");
}

void ConvertText() {
  kelvarin::FormState form;
  form.m_strInput = "0.1";
  Expect(kelvarin::RunConversion(form), "0.1 converted");
  ExpectText(form.m_strDecimal, "0.100000", "decimal");
  ExpectText(form.m_strX86Double, "3FB9 9999 9999 999A", "intel 64");
  ExpectText(form.m_strX86Single, "3DCC CCCD", "intel 32");
  ExpectText(form.m_strHfpLong, "4019 9999 9999 999A", "non-intel 64");
  ExpectText(form.m_strHfpShort, "4019 9999", "non-intel 32");
  const kelvarin::ConvertResults results = kelvarin::Convert("0.1");
  ExpectText(results.x86Double, "3FB9 9999 9999 999A", "Convert's intel 64");
}

// Two records of a 2-byte header, copied, and one System/360 short element, 1.0 and -118.625,
// converted to binary32.
void StreamRecords() {
  const std::array<std::uint8_t, 12> in{0xAA, 0xBB, 0x41, 0x10, 0x00, 0x00,
                                        0xCC, 0xDD, 0xC2, 0x76, 0xA0, 0x00};
  const std::string expected("\xAA\xBB\x00\x00\x80\x3F\xCC\xDD\x00\x40\xED\xC2", 12);
  kelvarin::MemorySource source(std::as_bytes(std::span(in)));
  kelvarin::MemorySink sink;
  kelvarin::RecodeCounts counts;
  const kelvarin::RecordLayout layout{{}, {kelvarin::Copy(2), kelvarin::Convert(1)}, {}};
  const kelvarin::StreamEnd end =
      kelvarin::RecodeStream(kelvarin::RecodeSpec{}, layout, source, sink, counts);
  Expect(end.outcome == kelvarin::StreamOutcome::kDone, "records streamed to their end");
  Expect(sink.Bytes() == expected, "records: headers copied, elements converted");
  Expect(counts.elements == 2, "2 elements of the records counted");
}

// A rev 0 SEG-Y file header with no traces: 4 IBM samples a trace, read big-endian.
void SegyHeader() {
  std::array<std::byte, 3600> file{};
  file[3221] = std::byte{4};
  file[3225] = std::byte{1};
  const kelvarin::segy::HeadRead read = kelvarin::segy::ReadFileHeader(file, true, 3600, {});
  Expect(read.header && read.header->samplesPerTrace == 4 && read.header->formatCode == 1 &&
             read.header->order == kelvarin::ByteOrder::kBig,
         "SEG-Y file header read");
}

}  // namespace

int main() {
  RecodeShortToBinary32();
  RecodeRefusesWrongSizes();
  Hfp64ToDoubles();
  ConvertText();
  StreamRecords();
  SegyHeader();
  if (failures == 0) std::printf("all conversions as expected\n");
  return failures == 0 ? 0 : 1;
}
