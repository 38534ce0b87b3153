// The binary fields of SEG-Y headers, read and written in the file's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <kelvarin/segy.h>

namespace kelvarin::segy {

// The binary header's fields: offsets from the start of the file and widths.
struct FieldAt {
  std::uint64_t offset;
  std::size_t bytes;
  const char* name;
};
inline constexpr FieldAt kInterval{3216, 2, "sample interval"};
inline constexpr FieldAt kSamples{3220, 2, "samples per trace"};
inline constexpr FieldAt kFormat{kFormatCodeOffset, 2, "format code"};
inline constexpr FieldAt kExtendedSamples{3268, 4, "extended samples per trace"};
inline constexpr FieldAt kOrderConstant{3296, 4, "byte-order constant"};
inline constexpr FieldAt kRevision{3500, 2, "revision"};
inline constexpr FieldAt kFixedLength{3502, 2, "fixed-length flag"};
inline constexpr FieldAt kExtendedTexts{3504, 2, "extended textual header count"};
inline constexpr FieldAt kExtendedTraceHeaders{3506, 4, "extended trace header count"};
inline constexpr FieldAt kTraceCount{3512, 8, "trace count"};
inline constexpr FieldAt kFirstTrace{3520, 8, "first-trace offset"};
inline constexpr FieldAt kTrailers{3528, 4, "trailer stanza count"};

// "format code (bytes 3225-3226)", in the standard's 1-based numbers.
std::string FieldName(const FieldAt& field);

// The unsigned field of `bytes` bytes at `offset`; `data` must hold it.
std::uint64_t Field(std::span<const std::byte> data, std::uint64_t offset, std::size_t bytes,
                    ByteOrder order);
// The same, as a two's complement number.
std::int64_t SignedField(std::span<const std::byte> data, std::uint64_t offset, std::size_t bytes,
                         ByteOrder order);
void SetField(std::span<std::byte> data, std::uint64_t offset, std::size_t bytes, ByteOrder order,
              std::uint64_t value);

}  // namespace kelvarin::segy
