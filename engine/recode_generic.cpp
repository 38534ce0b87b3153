// The generic recoding: elements gathered from their bytes by the registry's layouts, decoded
// by the source's family, encoded by the target's with the rounding's rules, in runs whose
// counts go through the tally of the kernels.
#include "recode_generic.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "codec.h"
#include "recode_outcomes.h"

namespace kelvarin::recode {

namespace {

constexpr std::size_t kRun = Tally<>::kRun;

void Gather(const ElementLayout& layout, std::size_t size, const std::byte* in,
            RegisterImage* images, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    RegisterImage image = 0;
    for (std::size_t j = 0; j < size; ++j) {
      image |= RegisterImage{std::to_integer<std::uint8_t>(in[i * size + j])} << (8 * layout[j]);
    }
    images[i] = image;
  }
}

void Scatter(const ElementLayout& layout, std::size_t size, const RegisterImage* images,
             std::byte* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      out[i * size + j] = static_cast<std::byte>(images[i] >> (8 * layout[j]));
    }
  }
}

std::uint32_t Swapped(std::uint32_t word) {
  return __builtin_bswap32(word);
}
std::uint64_t Swapped(std::uint64_t word) {
  return __builtin_bswap64(word);
}

// Elements of a processor word in its own byte order or the reverse, which is what the layouts
// of the usual orders come to: a word's load or store instead of a byte's.
template <typename Word, bool kSwap>
void GatherWords(const ElementLayout&, std::size_t, const std::byte* in, RegisterImage* images,
                 std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    Word word;
    std::memcpy(&word, in + i * sizeof word, sizeof word);
    if constexpr (kSwap) word = Swapped(word);
    images[i] = word;
  }
}

template <typename Word, bool kSwap>
void ScatterWords(const ElementLayout&, std::size_t, const RegisterImage* images, std::byte* out,
                  std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    auto word = static_cast<Word>(images[i]);
    if constexpr (kSwap) word = Swapped(word);
    std::memcpy(out + i * sizeof word, &word, sizeof word);
  }
}

using GatherRun = void (*)(const ElementLayout&, std::size_t, const std::byte*, RegisterImage*,
                           std::size_t);
using ScatterRun = void (*)(const ElementLayout&, std::size_t, const RegisterImage*, std::byte*,
                            std::size_t);

struct Mover {
  GatherRun gather;
  ScatterRun scatter;
};

template <typename Word, bool kSwap>
constexpr Mover kWordMover{&GatherWords<Word, kSwap>, &ScatterWords<Word, kSwap>};

Mover MoverOf(const ElementLayout& layout, std::size_t size) {
  constexpr bool kLittleHost = std::endian::native == std::endian::little;
  const bool little = layout == LittleEndianLayout(size);
  const bool big = layout == BigEndianLayout(size);
  if (little || big) {
    const bool swap = big == kLittleHost;
    if (size == sizeof(std::uint32_t)) {
      return swap ? kWordMover<std::uint32_t, true> : kWordMover<std::uint32_t, false>;
    }
    if (size == sizeof(std::uint64_t)) {
      return swap ? kWordMover<std::uint64_t, true> : kWordMover<std::uint64_t, false>;
    }
  }
  return {&Gather, &Scatter};
}

// A number cut toward zero to `bits` significant bits, as the working value's binary64 read
// cuts it: every value that the formats read lies within binary64's normal range.
void CutToSignificantBits(ExactValue& value, int bits) {
  const int excess = BitLength(value.significand) - bits;
  if (value.kind != ExactValue::Class::kFinite || excess <= 0) return;
  const Rounded cut = ShiftRightRounded(value.significand, excess, Direction::kTowardZero);
  value.significand = cut.value;
  value.exponent += excess;
  value.cut = value.cut || cut.inexact;
}

}  // namespace

void RecodeAnyPair(const RecodeSpec& recoding, const std::byte* in, std::byte* out,
                   std::size_t elements, RecodeCounts& counts) {
  RecodeRows(FormatOf(recoding.from), LayoutOf(recoding.from, recoding.fromOrder),
             FormatOf(recoding.to), LayoutOf(recoding.to, recoding.toOrder), recoding.rounding,
             recoding.saturate, in, out, elements, counts);
}

void RecodeRows(const Format& from, const ElementLayout& inLayout, const Format& to,
                const ElementLayout& outLayout, Rounding rounding, bool saturate,
                const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts& counts) {
  // Truncation between the dialog's formats keeps the dialog's bits; any other cuts toward zero.
  const bool truncate = rounding == Rounding::kTruncate;
  const bool cutFirst = truncate && from.dialog && to.truncate == TruncateRule::kNearestOfBinary64;
  const Direction direction =
      truncate && !cutFirst ? Direction::kTowardZero : Direction::kNearestEven;
  const int binary64Bits = FormatOf(ArrayFormat::kBinary64).fractionBits + 1;

  const GatherRun gather = MoverOf(inLayout, from.size).gather;
  const ScatterRun scatter = MoverOf(outLayout, to.size).scatter;

  RegisterImage images[kRun];
  ExactValue values[kRun];
  std::uint32_t flags[kRun];
  while (elements > 0) {
    const std::size_t run = std::min(elements, kRun);
    gather(inLayout, from.size, in, images, run);
    Tally<> tally;
    if (from.id != to.id) {
      CodecOf(from).decode(from, images, values, run);
      if (cutFirst) {
        for (std::size_t i = 0; i < run; ++i) CutToSignificantBits(values[i], binary64Bits);
      }
      CodecOf(to).encode(to, direction, saturate, values, images, flags, run);
      for (std::size_t i = 0; i < run; ++i) tally.Add(flags[i]);
    }
    scatter(outLayout, to.size, images, out, run);
    tally.AddTo(counts, run);
    in += run * from.size;
    out += run * to.size;
    elements -= run;
  }
}

}  // namespace kelvarin::recode
