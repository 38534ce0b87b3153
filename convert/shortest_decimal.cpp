// The shortest decimal that the program's own decimal reading turns back into the same pattern.
#include <bit>
#include <charconv>
#include <cstdint>
#include <type_traits>

#include <kelvarin/decimal_text.h>

namespace kelvarin {

namespace {

// std::to_chars' shortest (the library's exact algorithm, not the C run-time's printf), checked
// against this program's own decimal reading.
template <typename Float>
std::string Shortest(Float value) {
  char buffer[64];
  using Bits = std::conditional_t<sizeof(Float) == 8, std::uint64_t, std::uint32_t>;
  const auto readsBack = [value](const char* text) {
    return std::bit_cast<Bits>(static_cast<Float>(ScanDecimal(text))) == std::bit_cast<Bits>(value);
  };
  char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
  *end = '\0';
  // The shortest for the format's own reading; binary32 is read through binary64 here, and a
  // second rounding could move it, so take more digits until it reads back.
  for (int precision = 0; !readsBack(buffer) && precision <= 17; ++precision) {
    end = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific,
                        precision)
              .ptr;
    *end = '\0';
  }
  return buffer;
}

}  // namespace

std::string ShortestDecimal(double value) {
  return Shortest(value);
}
std::string ShortestDecimal(float value) {
  return Shortest(value);
}

}  // namespace kelvarin
