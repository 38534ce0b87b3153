// The binary fields of SEG-Y headers, read and written in the file's byte order.
#include "file_fields.h"

namespace kelvarin::segy {

// Reads and writes header fields byte by byte, so neither alignment nor the host's byte order
// matters. SignedField builds on Field, which holds at most eight bytes. Bounds are the caller's
// to keep.
std::string FieldName(const FieldAt& field) {
  return std::string(field.name) + " (bytes " + std::to_string(field.offset + 1) + "-" +
         std::to_string(field.offset + field.bytes) + ")";
}

std::uint64_t Field(std::span<const std::byte> data, std::uint64_t offset, std::size_t bytes,
                    ByteOrder order) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    // The most significant byte is taken first: bytes 01 00 give 256 big-endian and 1
    // little-endian.
    const std::size_t at = order == ByteOrder::kBig ? i : bytes - 1 - i;
    value = value << 8 | std::to_integer<std::uint64_t>(data[offset + at]);
  }
  return value;
}

std::int64_t SignedField(std::span<const std::byte> data, std::uint64_t offset, std::size_t bytes,
                         ByteOrder order) {
  const std::uint64_t value = Field(data, offset, bytes, order);
  const std::uint64_t sign = std::uint64_t{1} << (8 * bytes - 1);
  // Flipping the sign bit and subtracting its weight extends the sign: two bytes 0xFFFF become
  // 0x7FFF, and 32767 - 32768 is -1.
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

void SetField(std::span<std::byte> data, std::uint64_t offset, std::size_t bytes, ByteOrder order,
              std::uint64_t value) {
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::size_t at = order == ByteOrder::kBig ? bytes - 1 - i : i;
    data[offset + at] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  }
}

}  // namespace kelvarin::segy
