// The array conversions of bulk.h: recodings in the processor's own byte order.
#include <kelvarin/bulk.h>

#include <bit>

#include <kelvarin/recode.h>

namespace kelvarin {

namespace {

constexpr ByteOrder kNative =
    std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;
constexpr RecodeSpec kLongToDouble{ArrayFormat::kHfpLong, kNative, ArrayFormat::kBinary64, kNative,
                                   Rounding::kTruncate};
constexpr RecodeSpec kDoubleToLong{ArrayFormat::kBinary64, kNative, ArrayFormat::kHfpLong, kNative,
                                   Rounding::kTruncate};

}  // namespace

void DoublesFromHfp64(std::span<const std::uint64_t> patterns, std::span<double> values) {
  RecodeCounts counts;
  Recode(kLongToDouble, std::as_bytes(patterns), std::as_writable_bytes(values), counts);
}

void Hfp64FromDoubles(std::span<const double> values, std::span<std::uint64_t> patterns) {
  RecodeCounts counts;
  Recode(kDoubleToLong, std::as_bytes(values), std::as_writable_bytes(patterns), counts);
}

void Hfp64FromDoublesPortable(std::span<const double> values, std::span<std::uint64_t> patterns) {
  RecodeCounts counts;
  RecodePortable(kDoubleToLong, std::as_bytes(values), std::as_writable_bytes(patterns), counts);
}

}  // namespace kelvarin
