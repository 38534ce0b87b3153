// The sample format codes of the binary header, and the ones converted.
#include <array>

#include <kelvarin/segy.h>

namespace kelvarin::segy {

namespace {

// Looks format codes up in one constant table that gives each code its sample width and, for 1, 5
// and 6, the array format its samples are read as. Codes without an array format can still be
// sized, so their traces can be walked though not converted.
constexpr std::array<SampleCode, 14> kCodes{{
    {1, 4, "4-byte IBM floating point", ArrayFormat::kHfpShort},
    {2, 4, "4-byte two's complement integer", std::nullopt},
    {3, 2, "2-byte two's complement integer", std::nullopt},
    {4, 4, "4-byte fixed point with gain", std::nullopt},
    {5, 4, "4-byte IEEE floating point", ArrayFormat::kBinary32},
    {6, 8, "8-byte IEEE floating point", ArrayFormat::kBinary64},
    {7, 3, "3-byte two's complement integer", std::nullopt},
    {8, 1, "1-byte two's complement integer", std::nullopt},
    {9, 8, "8-byte two's complement integer", std::nullopt},
    {10, 4, "4-byte unsigned integer", std::nullopt},
    {11, 2, "2-byte unsigned integer", std::nullopt},
    {12, 8, "8-byte unsigned integer", std::nullopt},
    {15, 3, "3-byte unsigned integer", std::nullopt},
    {16, 1, "1-byte unsigned integer", std::nullopt},
}};

}  // namespace

const SampleCode* SampleCodeOf(int code) {
  for (const SampleCode& row : kCodes) {
    if (row.code == code) return &row;
  }
  // Codes with no row, such as 13 and 14, end here.
  return nullptr;
}

std::optional<ArrayFormat> WrittenFormat(int code) {
  // Code 6 has an array format but is refused here: it can be read, not written.
  if (code != 1 && code != 5) return std::nullopt;
  return SampleCodeOf(code)->format;
}

std::uint32_t FileHeader::SampleBytes() const {
  const SampleCode* row = SampleCodeOf(formatCode);
  // An unlisted code gives 0.
  return row != nullptr ? row->bytes : 0;
}

}  // namespace kelvarin::segy
