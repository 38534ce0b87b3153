// Fuzz target of Recode: the formats and options from the first bytes, the elements from the
// rest; Recode beside the generic path and each kernel's loops, the model and CExtReal.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "recode_counts_text.h"
#include "recode_elements.h"
#include "recode_loops.h"
#include "reference_recode.h"

using namespace kelvarin;

namespace {

constexpr std::byte kGuard{0xA5};
constexpr std::size_t kGuardBytes = 16;

[[noreturn]] void Fail(const RecodeSpec& recoding, const std::string& what,
                       const std::string& detail) {
  std::fprintf(stderr, "recode fuzz: %s\n  %s (%s) to %s (%s), %s%s\n  %s\n", what.c_str(),
               FormatName(recoding.from), OrderName(recoding.fromOrder), FormatName(recoding.to),
               OrderName(recoding.toOrder), RoundingName(recoding.rounding),
               recoding.saturate ? ", saturate" : "", detail.c_str());
  std::abort();
}

// The header of an input: the source's and the target's rows in the registry (each byte modulo
// the number of rows), then bit 0 and 1 their byte orders, 2 the rounding, 3 in place (where
// the sizes allow it) rather than into a separate array, 4 saturation.
constexpr std::size_t kHeaderBytes = 3;

RecodeSpec RecodingOf(const std::uint8_t* header) {
  RecodeSpec recoding;
  recoding.from = kFormats[header[0] % kFormats.size()].id;
  recoding.to = kFormats[header[1] % kFormats.size()].id;
  const std::uint8_t options = header[2];
  recoding.fromOrder = (options & 1) != 0 ? ByteOrder::kBig : ByteOrder::kLittle;
  recoding.toOrder = (options & 2) != 0 ? ByteOrder::kBig : ByteOrder::kLittle;
  recoding.rounding = (options & 4) != 0 ? Rounding::kNearest : Rounding::kTruncate;
  recoding.saturate = (options & 16) != 0;
  return recoding;
}

std::string Hex(reference::Uint128 x) {
  char text[40];
  std::snprintf(text, sizeof text, "0x%016llX%016llX", static_cast<unsigned long long>(x >> 64),
                static_cast<unsigned long long>(x));
  return text;
}

const reference::Definition& DefinitionOf(ArrayFormat format) {
  return reference::kDefinitions[static_cast<std::size_t>(format)];
}

// An element's register image from its bytes, as the model places them (padding ignored).
reference::Uint128 ImageAt(ArrayFormat format, ByteOrder order, std::span<const std::byte> bytes,
                           std::size_t i) {
  return reference::PatternFromBytes(
      DefinitionOf(format), order == ByteOrder::kBig,
      reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * ElementSize(format));
}

// The generic path among them, which every pair without a kernel takes.
const std::vector<NamedRecoder> kLoops = LoopRecoders();

struct Recoded {
  std::vector<std::byte> bytes;
  RecodeCounts counts;
};

// Into an array of the exact size with guard bytes after it, which must stay as they were.
Recoded RecodeGuarded(const RecodeSpec& recoding, std::span<const std::byte> in, Recoder recode) {
  const std::size_t size = in.size() / ElementSize(recoding.from) * ElementSize(recoding.to);
  std::vector<std::byte> out(size + kGuardBytes, kGuard);
  Recoded r;
  const RecodeStatus status = recode(recoding, in, std::span<std::byte>(out).first(size), r.counts);
  if (status != RecodeStatus::kDone) Fail(recoding, "whole elements refused", StatusText(status));
  for (std::size_t i = size; i < out.size(); ++i) {
    if (out[i] != kGuard)
      Fail(recoding, "a byte beyond the output changed", std::to_string(i - size));
  }
  out.resize(size);
  r.bytes = std::move(out);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const RecodeSpec recoding = RecodingOf(data);
  const bool inPlace = (data[2] & 8) != 0 && ElementSize(recoding.from) == ElementSize(recoding.to);
  const std::size_t fromSize = ElementSize(recoding.from);
  const std::size_t elements = (size - kHeaderBytes) / fromSize;
  const std::span<const std::byte> in(reinterpret_cast<const std::byte*>(data + kHeaderBytes),
                                      elements * fromSize);

  const Recoded whole = RecodeGuarded(recoding, in, &Recode);
  if (whole.bytes.size() != elements * ElementSize(recoding.to)) {
    Fail(recoding, "the output has the wrong length", std::to_string(whole.bytes.size()));
  }
  for (const NamedRecoder& loops : kLoops) {
    const Recoded other = RecodeGuarded(recoding, in, loops.recode);
    if (other.bytes != whole.bytes || CountsText(other.counts) != CountsText(whole.counts)) {
      Fail(recoding, loops.name + " differ from Recode", CountsText(other.counts));
    }
  }
  if (inPlace) {
    std::vector<std::byte> bytes(in.begin(), in.end());
    RecodeCounts counts;
    const RecodeStatus status = Recode(recoding, bytes, bytes, counts);
    if (status != RecodeStatus::kDone || bytes != whole.bytes ||
        CountsText(counts) != CountsText(whole.counts)) {
      Fail(recoding, "recoding in place differs", CountsText(counts));
    }
  }

  // Element by element: recoding it alone, the definition of its rounding, and the kinds.
  const reference::Definition& fromDefinition = DefinitionOf(recoding.from);
  const reference::Definition& toDefinition = DefinitionOf(recoding.to);
  const bool toBig = recoding.toOrder == ByteOrder::kBig;
  RecodeCounts alone;
  RecodeCounts modelled;
  for (std::size_t i = 0; i < elements; ++i) {
    const reference::Uint128 source = ImageAt(recoding.from, recoding.fromOrder, in, i);
    const reference::Uint128 result = ImageAt(recoding.to, recoding.toOrder, whole.bytes, i);
    const std::string element =
        "element " + std::to_string(i) + ", " + Hex(source) + " gives " + Hex(result);
    RecodeCounts one;
    std::vector<std::byte> out(ElementSize(recoding.to));
    if (Recode(recoding, in.subspan(i * fromSize, fromSize), out, one) != RecodeStatus::kDone ||
        ImageAt(recoding.to, recoding.toOrder, out, 0) != result) {
      Fail(recoding, "an element differs from recoding it alone", element);
    }
    const std::uint64_t lossy = one.elements - one.exact;
    const std::uint64_t losses = one.rounded + one.overflowed + one.underflowedToZero +
                                 one.nanAsLargest + one.nanQuieted + one.nanPayloadTruncated +
                                 one.zeroSignDropped + one.characteristicZeroRead + one.saturated;
    // A NaN written as VAX's reserved operand loses its sign unless it was the indefinite.
    const bool unnamed = lossy != 0 && losses == 0 && one.nanAsReserved != 0;
    if (one.elements != 1 || ((lossy == 0) != (losses == 0) && !unnamed) ||
        one.underflowedToSubnormal > one.rounded || one.saturated > one.overflowed) {
      Fail(recoding, "the counts of one element do not add up", element + ": " + CountsText(one));
    }
    alone += one;

    const reference::RecodedAny model = reference::RecodeAny(
        fromDefinition, toDefinition, recoding.rounding, recoding.saturate, source);
    reference::AddTo(model.kinds, modelled);
    // Through the model's bytes, which drop what padding a pattern kept.
    std::uint8_t modelBytes[kMaxElementSize];
    reference::PatternToBytes(toDefinition, toBig, model.pattern, modelBytes);
    if (reference::PatternFromBytes(toDefinition, toBig, modelBytes) != result) {
      Fail(recoding, "an element differs from the reference model",
           element + ", the model " + Hex(model.pattern));
    }
    const bool dialog = FormatOf(recoding.from).dialog && FormatOf(recoding.to).dialog;
    if (dialog && !recoding.saturate && recoding.rounding == Rounding::kTruncate &&
        recoding.from != recoding.to &&
        WorkingValueRecode(recoding.from, recoding.to, static_cast<std::uint64_t>(source)) !=
            static_cast<std::uint64_t>(result)) {
      Fail(recoding, "an element differs from CExtReal", element);
    }
  }
  if (CountsText(alone) != CountsText(whole.counts)) {
    Fail(recoding, "the counts of the elements alone do not add up to the whole",
         CountsText(alone) + "; the whole " + CountsText(whole.counts));
  }
  if (CountsText(modelled) != CountsText(whole.counts)) {
    Fail(recoding, "the counts differ from the reference model's kinds",
         CountsText(whole.counts) + "; the model " + CountsText(modelled));
  }
  return 0;
}
