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

template <typename Word>
void SwapEach(const std::byte* in, std::byte* out, std::size_t elements) {
  for (std::size_t i = 0; i < elements; ++i) {
    recode::StoreWord<true>(out + i * sizeof(Word),
                            recode::LoadWord<Word, false>(in + i * sizeof(Word)));
  }
}

// The same format on both sides: only the byte order changes, and every element is exact.
void MoveBytes(const RecodeSpec& spec, std::span<const std::byte> in, std::span<std::byte> out,
               std::size_t elements) {
  if (spec.fromOrder != spec.toOrder) {
    if (ElementSize(spec.from) == sizeof(std::uint64_t)) {
      SwapEach<std::uint64_t>(in.data(), out.data(), elements);
    } else {
      SwapEach<std::uint32_t>(in.data(), out.data(), elements);
    }
  } else if (in.data() != out.data() && !in.empty()) {
    std::memcpy(out.data(), in.data(), in.size());
  }
}

void RecodeWith(const RecodeSpec& spec, std::span<const std::byte> in, std::span<std::byte> out,
                RecodeCounts& counts, bool vector) {
  const std::size_t fromSize = ElementSize(spec.from);
  const std::size_t elements = in.size() / fromSize;
  const std::size_t outSize = elements * ElementSize(spec.to);
  const bool inPlace = in.data() == out.data() && fromSize == ElementSize(spec.to);
  if (in.size() % fromSize != 0 || out.size() < outSize ||
      (!inPlace && Overlap(in, out.first(outSize)))) {
    std::abort();
  }
  if (spec.from == spec.to) {
    MoveBytes(spec, in, out, elements);
    counts.elements += elements;
    counts.exact += elements;
    return;
  }
  const Orders orders{Swaps(spec.fromOrder), Swaps(spec.toOrder)};
  Loop loop = recode::ChooseIeeeTargetLoop(spec.from, spec.to, spec.rounding, orders, vector);
  if (loop == nullptr) {
    loop = recode::ChooseHfpTargetLoop(spec.from, spec.to, spec.rounding, orders, vector);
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

void Recode(const RecodeSpec& spec, std::span<const std::byte> in, std::span<std::byte> out,
            RecodeCounts& counts) {
  RecodeWith(spec, in, out, counts, VectorLoopsRun());
}

void RecodePortable(const RecodeSpec& spec, std::span<const std::byte> in, std::span<std::byte> out,
                    RecodeCounts& counts) {
  RecodeWith(spec, in, out, counts, false);
}
