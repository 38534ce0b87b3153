// SEG-Y files made for the tests: any revision, byte order and textual encoding, extended
// textual and trace headers, traces of their own lengths, trailer stanzas, and where each
// trace's samples lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <kelvarin/segy.h>

namespace kelvarin::testing {

struct SegyDescription {
  int revision = 1;  // 0, 1 or 2
  ByteOrder order = ByteOrder::kBig;
  bool orderConstant = false;  // rev 2's 0x01020304 at bytes 3297-3300
  segy::TextEncoding encoding = segy::TextEncoding::kEbcdic;
  int extendedTexts = 0;       // rev 1 and 2
  bool variableTexts = false;  // the count -1, the last header the EndText stanza
  int formatCode = 1;
  bool fixedLength = true;
  std::uint32_t extendedTraceHeaders = 0;  // rev 2
  std::uint32_t trailers = 0;              // rev 2
  bool stateTraces = false;                // rev 2's 64-bit trace count
  bool extendedSampleCount = false;        // rev 2: samples per trace at 3269, 0 at 3221
  std::uint64_t firstTracePadding = 0;     // rev 2: bytes before the first trace, which its
                                           // offset at 3521 names
  std::uint16_t sampleInterval = 4000;
  // The samples of each trace, as patterns of the format code's size.
  std::vector<std::vector<std::uint64_t>> traces;
};

struct ByteRange {
  std::uint64_t begin;
  std::uint64_t end;
};

struct SegyFile {
  std::vector<std::byte> bytes;
  std::vector<ByteRange> samples;  // of each trace, in order
};

// Every byte that no field of the standard names is filled with text or numbers that vary, so
// that a byte moved or changed shows.
SegyFile WriteSegy(const SegyDescription& description);

// Patterns from the edge cases of a format (zeros, extremes, subnormals, specials,
// unnormalized System/360 patterns) and then varied ones, `count` in all.
std::vector<std::uint64_t> EdgeSamples(ArrayFormat format, std::size_t count, std::uint64_t seed);

// Patterns of System/360 short that are normalized and not 0: those a round trip through
// binary32 keeps.
std::vector<std::uint64_t> NormalizedShortSamples(std::size_t count, std::uint64_t seed);

}  // namespace kelvarin::testing
