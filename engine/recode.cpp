// Recode: checks the arrays, moves the bytes of a same-format recoding, and runs the loop of the
// pair of formats, vectorized where the processor allows.
#include "recode.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "recode_loop.h"

namespace {

using recode::Loop;
using recode::Orders;

bool Overlap(std::span<const std::byte> in, std::span<std::byte> out) {
  const std::less<const std::byte*> before;
  return before(in.data(), out.data() + out.size()) && before(out.data(), in.data() + in.size());
}

bool Swaps(ByteOrder order) {
  return (order == ByteOrder::kBig) != (std::endian::native == std::endian::big);
}

// The same format on both sides: only the byte order changes, and every element is exact.
void MoveBytes(const RecodeSpec& recoding, std::span<const std::byte> in, std::span<std::byte> out,
               std::size_t elements, RecodeCounts& counts, bool vector) {
  if (recoding.fromOrder != recoding.toOrder) {
    const Orders orders{Swaps(recoding.fromOrder), Swaps(recoding.toOrder)};
    const Loop swap =
        ElementSize(recoding.from) == sizeof(std::uint64_t)
            ? recode::ChooseKernelLoop<recode::Unchanged<std::uint64_t>>(orders, vector)
            : recode::ChooseKernelLoop<recode::Unchanged<std::uint32_t>>(orders, vector);
    swap(in.data(), out.data(), elements, counts);
    return;
  }
  if (in.data() != out.data() && !in.empty()) std::memcpy(out.data(), in.data(), in.size());
  counts.elements += elements;
  counts.exact += elements;
}

void RecodeWith(const RecodeSpec& recoding, std::span<const std::byte> in, std::span<std::byte> out,
                RecodeCounts& counts, bool vector) {
  const std::size_t fromSize = ElementSize(recoding.from);
  const std::size_t elements = in.size() / fromSize;
  const std::size_t outSize = elements * ElementSize(recoding.to);
  const bool inPlace = in.data() == out.data() && fromSize == ElementSize(recoding.to);
  if (in.size() % fromSize != 0 || out.size() < outSize ||
      (!inPlace && Overlap(in, out.first(outSize)))) {
    std::abort();
  }
  if (recoding.from == recoding.to) {
    MoveBytes(recoding, in, out, elements, counts, vector);
    return;
  }
  const Orders orders{Swaps(recoding.fromOrder), Swaps(recoding.toOrder)};
  Loop loop =
      recode::ChooseIeeeTargetLoop(recoding.from, recoding.to, recoding.rounding, orders, vector);
  if (loop == nullptr) {
    loop =
        recode::ChooseHfpTargetLoop(recoding.from, recoding.to, recoding.rounding, orders, vector);
  }
  loop(in.data(), out.data(), elements, counts);
}

bool VectorLoopsRun() {
#ifdef KELVARIN_RECODE_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

}  // namespace

RecodeCounts& RecodeCounts::operator+=(const RecodeCounts& other) {
  elements += other.elements;
  exact += other.exact;
  rounded += other.rounded;
  overflowed += other.overflowed;
  underflowedToZero += other.underflowedToZero;
  underflowedToSubnormal += other.underflowedToSubnormal;
  characteristicZeroWritten += other.characteristicZeroWritten;
  nanAsLargest += other.nanAsLargest;
  nanQuieted += other.nanQuieted;
  nanPayloadTruncated += other.nanPayloadTruncated;
  zeroSignDropped += other.zeroSignDropped;
  characteristicZeroRead += other.characteristicZeroRead;
  unnormalized += other.unnormalized;
  return *this;
}

void Recode(const RecodeSpec& recoding, std::span<const std::byte> in, std::span<std::byte> out,
            RecodeCounts& counts) {
  RecodeWith(recoding, in, out, counts, VectorLoopsRun());
}

void RecodePortable(const RecodeSpec& recoding, std::span<const std::byte> in,
                    std::span<std::byte> out, RecodeCounts& counts) {
  RecodeWith(recoding, in, out, counts, false);
}
