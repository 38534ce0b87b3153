// Recode: checks the arrays, moves the bytes of a same-format recoding, and runs the loop of the
// pair of formats, vectorized where the processor allows.
#include <kelvarin/recode.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>

#include "recode_arrays.h"
#include "recode_generic.h"
#include "recode_loop.h"

namespace kelvarin {

namespace {

using recode::Loop;
using recode::Orders;

// Each public recode call ends in RecodeWith, which checks the arrays, then takes one of three
// routes: the generic path, a byte move for equal formats, or the kernel loop found for the pair.
// Recode supplies the loops from FastestLoops, while RecodeOn tests LoopsRun first, because
// RecodeWith does not ask whether the processor can run them. A null counts pointer travels down
// to the loops, and the generic path, which needs a reference, gets a throwaway instead.
bool Overlap(std::span<const std::byte> in, std::span<std::byte> out) {
  const std::less<const std::byte*> before;
  // Half-open ranges, so arrays that only touch do not overlap, and two empty ones never do.
  // std::less orders pointers into unrelated arrays, where a plain < is unspecified.
  return before(in.data(), out.data() + out.size()) && before(out.data(), in.data() + in.size());
}

// On a little-endian machine kBig gives true != false, a swap; on a big-endian one it gives true
// != true, none.
bool Swaps(ByteOrder order) {
  return (order == ByteOrder::kBig) != (std::endian::native == std::endian::big);
}

// The same format on both sides: only the byte order changes, and every element is exact.
void MoveBytes(const RecodeSpec& recoding, std::span<const std::byte> in, std::span<std::byte> out,
               std::size_t elements, RecodeCounts* counts, RecodeLoops loops) {
  const std::size_t size = ElementSize(recoding.from);
  // The Unchanged kernels below are chosen for words of 4 and 8 bytes; a reordering of another
  // size takes the generic path.
  const bool kernelWord = size == sizeof(std::uint64_t) || size == sizeof(std::uint32_t);
  // A format of one order has the same layout whatever the orders asked.
  const bool reorders =
      LayoutOf(recoding.from, recoding.fromOrder) != LayoutOf(recoding.from, recoding.toOrder);
  // Padding is written as zeros, whatever the source held there.
  const bool padded = FormatOf(recoding.from).paddingBytes != 0;
  // A padded format goes this way even when the orders agree, since a plain copy would carry the
  // source's padding bytes along.
  if (padded || (reorders && (!kernelWord || FormatOf(recoding.from).oneOrder))) {
    RecodeCounts unused;
    recode::RecodeAnyPair(recoding, in.data(), out.data(), elements,
                          counts != nullptr ? *counts : unused);
    return;
  }
  if (reorders) {
    // From big to little on a little-endian machine this is {true, false}: swapped on the way in,
    // stored as it is.
    const Orders orders{Swaps(recoding.fromOrder), Swaps(recoding.toOrder)};
    const Loop swap =
        size == sizeof(std::uint64_t)
            ? recode::ChooseKernelLoop<recode::Unchanged<std::uint64_t>>(orders, loops)
            : recode::ChooseKernelLoop<recode::Unchanged<std::uint32_t>>(orders, loops);
    swap(in.data(), out.data(), elements, counts);
    return;
  }
  // In place the bytes are already there, and memcpy may be given neither overlapping ranges nor
  // the null pointers an empty span can hold.
  if (in.data() != out.data() && !in.empty()) std::memcpy(out.data(), in.data(), in.size());
  if (counts == nullptr) return;
  // Added to what the caller's counters hold, so one RecodeCounts can total several calls.
  counts->elements += elements;
  counts->exact += elements;
}

// The kernel of two different formats on these loops, or null for the generic path. The kernels
// override the generic path for their pairs; they do not saturate, which only a target with
// infinities notices.
Loop KernelLoop(const RecodeSpec& recoding, RecodeLoops loops) {
  if (loops == RecodeLoops::kGeneric) return nullptr;
  if (recoding.saturate && FormatOf(recoding.to).rules.hasInfinity) return nullptr;
  const Orders orders{Swaps(recoding.fromOrder), Swaps(recoding.toOrder)};
  // The first chooser to return a loop wins, so their order matters should two of them know the
  // same pair.
  Loop loop =
      recode::ChooseIeeeTargetLoop(recoding.from, recoding.to, recoding.rounding, orders, loops);
  if (loop == nullptr) {
    loop =
        recode::ChooseHfpTargetLoop(recoding.from, recoding.to, recoding.rounding, orders, loops);
  }
  if (loop == nullptr) {
    loop =
        recode::ChooseMoreFormatsLoop(recoding.from, recoding.to, recoding.rounding, orders, loops);
  }
  return loop;
}

// Counts nothing when `counts` is null.
RecodeStatus RecodeWith(const RecodeSpec& recoding, std::span<const std::byte> in,
                        std::span<std::byte> out, RecodeCounts* counts, RecodeLoops loops) {
  // Runs before anything is written: on a failure the output and the counts stay as they were.
  const RecodeStatus status = recode::CheckArrays(recoding, in, out);
  if (status != RecodeStatus::kDone) return status;
  const std::size_t elements = in.size() / ElementSize(recoding.from);
  RecodeCounts unused;  // the generic path counts whatever it is asked
  // Tested before the equal formats, so that asking for kGeneric runs the generic path for them
  // too and not a memcpy.
  if (loops == RecodeLoops::kGeneric) {
    recode::RecodeAnyPair(recoding, in.data(), out.data(), elements,
                          counts != nullptr ? *counts : unused);
    return RecodeStatus::kDone;
  }
  if (recoding.from == recoding.to) {
    MoveBytes(recoding, in, out, elements, counts, loops);
    return RecodeStatus::kDone;
  }
  const Loop loop = KernelLoop(recoding, loops);
  if (loop == nullptr) {
    recode::RecodeAnyPair(recoding, in.data(), out.data(), elements,
                          counts != nullptr ? *counts : unused);
  } else {
    loop(in.data(), out.data(), elements, counts);
  }
  return RecodeStatus::kDone;
}

// The fastest loops this processor runs, found once.
RecodeLoops FastestLoops() {
  static const RecodeLoops fastest = [] {
    RecodeLoops loops = RecodeLoops::kPortable;
    // The last entry that runs wins, so the result is the fastest only while kAllRecodeLoops lists
    // the faster loops later.
    for (const RecodeLoops l : kAllRecodeLoops) {
      if (LoopsRun(l)) loops = l;
    }
    return loops;
  }();
  return fastest;
}

}  // namespace

// The capacity test must precede the overlap test, because out.first(outSize) is valid only when
// the output is that long. Equal start addresses are accepted only with equal element sizes, where
// each result lands on its own source bytes.
RecodeStatus recode::CheckArrays(const RecodeSpec& recoding, std::span<const std::byte> in,
                                 std::span<std::byte> out) {
  const std::size_t fromSize = ElementSize(recoding.from);
  // 12 bytes of 4-byte elements into 2-byte ones need 12 / 4 * 2 = 6 bytes; only those 6 are
  // tested for overlap, not the rest of a longer output.
  const std::size_t outSize = in.size() / fromSize * ElementSize(recoding.to);
  const bool inPlace = in.data() == out.data() && fromSize == ElementSize(recoding.to);
  if (in.size() % fromSize != 0) return RecodeStatus::kPartialElement;
  if (out.size() < outSize) return RecodeStatus::kOutputTooSmall;
  if (!inPlace && Overlap(in, out.first(outSize))) return RecodeStatus::kOverlap;
  return RecodeStatus::kDone;
}

RecodeCounts& RecodeCounts::operator+=(const RecodeCounts& other) {
  elements += other.elements;
  // Goes through the table's member pointers: a counter that kOutcomeKinds does not list would not
  // be summed here.
  for (const OutcomeKind& kind : kOutcomeKinds) this->*kind.count += other.*kind.count;
  return *this;
}

bool LoopsRun(RecodeLoops loops) {
  switch (loops) {
    case RecodeLoops::kGeneric:
    case RecodeLoops::kPortable:
      return true;
#ifdef KELVARIN_RECODE_VECTOR_LOOPS
    case RecodeLoops::kAvx2:
      return __builtin_cpu_supports("avx2");
    case RecodeLoops::kAvx512:
      // All five subsets must be present; a processor with avx512f alone gets false.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
             __builtin_cpu_supports("avx512cd");
#endif
    default:
      return false;
  }
}

// Returns string literals, which the caller must not free; a value outside the enumeration falls
// through to the last return.
const char* StatusText(RecodeStatus status) {
  switch (status) {
    case RecodeStatus::kDone:
      return "done";
    case RecodeStatus::kPartialElement:
      return "the input does not end with a whole element";
    case RecodeStatus::kOutputTooSmall:
      return "the output holds fewer elements than the input";
    case RecodeStatus::kOverlap:
      return "the input and the output overlap";
    case RecodeStatus::kLoopsUnavailable:
      return "the loops asked for do not run on this processor";
  }
  return "unknown status";
}

RecodeStatus Recode(const RecodeSpec& recoding, std::span<const std::byte> in,
                    std::span<std::byte> out, RecodeCounts& counts) {
  return RecodeWith(recoding, in, out, &counts, FastestLoops());
}

RecodeStatus Recode(const RecodeSpec& recoding, std::span<const std::byte> in,
                    std::span<std::byte> out) {
  return RecodeWith(recoding, in, out, nullptr, FastestLoops());
}

RecodeStatus RecodeOn(RecodeLoops loops, const RecodeSpec& recoding, std::span<const std::byte> in,
                      std::span<std::byte> out, RecodeCounts& counts) {
  // Comes before the array checks, so unavailable loops are reported even when the arrays are
  // wrong as well.
  if (!LoopsRun(loops)) return RecodeStatus::kLoopsUnavailable;
  return RecodeWith(recoding, in, out, &counts, loops);
}

RecodeStatus RecodeOn(RecodeLoops loops, const RecodeSpec& recoding, std::span<const std::byte> in,
                      std::span<std::byte> out) {
  if (!LoopsRun(loops)) return RecodeStatus::kLoopsUnavailable;
  return RecodeWith(recoding, in, out, nullptr, loops);
}

bool RecodesOnKernel(RecodeLoops loops, const RecodeSpec& recoding) {
  if (!LoopsRun(loops) || loops == RecodeLoops::kGeneric) return false;
  // Asks KernelLoop just as RecodeWith does, so for two different formats the answer matches the
  // path taken.
  return recoding.from == recoding.to || KernelLoop(recoding, loops) != nullptr;
}

RecodeStatus RecodeGeneric(const RecodeSpec& recoding, std::span<const std::byte> in,
                           std::span<std::byte> out, RecodeCounts& counts) {
  return RecodeWith(recoding, in, out, &counts, RecodeLoops::kGeneric);
}

// Needs no LoopsRun test, since that is true for kPortable on every processor.
RecodeStatus RecodePortable(const RecodeSpec& recoding, std::span<const std::byte> in,
                            std::span<std::byte> out, RecodeCounts& counts) {
  return RecodeWith(recoding, in, out, &counts, RecodeLoops::kPortable);
}

}  // namespace kelvarin
