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

// Elements of any layout, a byte at a time.
template <typename Int>
void Gather(const ElementLayout& layout, std::size_t size, const std::byte* in, Int* images,
            std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    Int image = 0;
    for (std::size_t j = 0; j < size; ++j) {
      image |= Int{std::to_integer<std::uint8_t>(in[i * size + j])} << (8 * layout[j]);
    }
    images[i] = image;
  }
}

template <typename Int>
void Scatter(const ElementLayout& layout, std::size_t size, const Int* images, std::byte* out,
             std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      out[i * size + j] = static_cast<std::byte>(images[i] >> (8 * layout[j]));
    }
  }
}

template <typename Word>
Word Swapped(Word word) {
  if constexpr (sizeof word == 1) return word;
  if constexpr (sizeof word == 2) return __builtin_bswap16(word);
  if constexpr (sizeof word == 4) return __builtin_bswap32(word);
  if constexpr (sizeof word == 8) return __builtin_bswap64(word);
}

// Elements of a processor word in its own byte order or the reverse, which is what the layouts
// of the usual orders come to: a word's load or store instead of a byte's.
template <typename Word, bool kSwap, typename Int>
void GatherWords(const ElementLayout&, std::size_t, const std::byte* in, Int* images,
                 std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    Word word;
    std::memcpy(&word, in + i * sizeof word, sizeof word);
    if constexpr (kSwap) word = Swapped(word);
    images[i] = word;
  }
}

template <typename Word, bool kSwap, typename Int>
void ScatterWords(const ElementLayout&, std::size_t, const Int* images, std::byte* out,
                  std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    auto word = static_cast<Word>(images[i]);
    if constexpr (kSwap) word = Swapped(word);
    std::memcpy(out + i * sizeof word, &word, sizeof word);
  }
}

template <typename Int>
using GatherRun = void (*)(const ElementLayout&, std::size_t, const std::byte*, Int*, std::size_t);
template <typename Int>
using ScatterRun = void (*)(const ElementLayout&, std::size_t, const Int*, std::byte*, std::size_t);

template <typename Int>
struct Mover {
  GatherRun<Int> gather;
  ScatterRun<Int> scatter;
};

template <typename Word, typename Int>
constexpr Mover<Int> WordMover(bool swap) {
  return swap ? Mover<Int>{&GatherWords<Word, true, Int>, &ScatterWords<Word, true, Int>}
              : Mover<Int>{&GatherWords<Word, false, Int>, &ScatterWords<Word, false, Int>};
}

template <typename Int>
Mover<Int> MoverOf(const ElementLayout& layout, std::size_t size) {
  constexpr bool kLittleHost = std::endian::native == std::endian::little;
  const bool little = layout == LittleEndianLayout(size);
  const bool big = layout == BigEndianLayout(size);
  if (little || big) {
    const bool swap = big == kLittleHost;
    switch (size) {
      case sizeof(std::uint8_t):
        return WordMover<std::uint8_t, Int>(false);
      case sizeof(std::uint16_t):
        return WordMover<std::uint16_t, Int>(swap);
      case sizeof(std::uint32_t):
        return WordMover<std::uint32_t, Int>(swap);
      case sizeof(std::uint64_t):
        return WordMover<std::uint64_t, Int>(swap);
      default:
        break;
    }
  }
  return {&Gather<Int>, &Scatter<Int>};
}

// A number cut toward zero to `bits` significant bits, as the working value's binary64 read
// cuts it: every value that the formats read lies within binary64's normal range.
template <typename Int>
void CutToSignificantBits(ExactValueOf<Int>& value, int bits) {
  const int excess = BitLength(value.significand) - bits;
  if (value.kind != ValueClass::kFinite || excess <= 0) return;
  const auto cut = ShiftRightRounded(value.significand, excess, Direction::kTowardZero);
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

namespace {

// The codec runs of a family in the width Int.
struct Runs128 {
  static DecodeRun Decode(const Codec& codec) { return codec.decode; }
  static EncodeRun Encode(const Codec& codec) { return codec.encode; }
};
struct Runs64 {
  static DecodeRun64 Decode(const Codec& codec) { return codec.decode64; }
  static EncodeRun64 Encode(const Codec& codec) { return codec.encode64; }
};

template <typename Int, class Runs>
void RecodeRowsOf(const Format& from, const ElementLayout& inLayout, const Format& to,
                  const ElementLayout& outLayout, Rounding rounding, bool saturate,
                  const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts& counts) {
  const bool truncate = rounding == Rounding::kTruncate;
  const bool cutFirst = truncate && !TruncatesTowardZero(from, to);
  const Direction direction =
      truncate && !cutFirst ? Direction::kTowardZero : Direction::kNearestEven;
  const int binary64Bits = FormatOf(ArrayFormat::kBinary64).fractionBits + 1;

  const GatherRun<Int> gather = MoverOf<Int>(inLayout, from.size).gather;
  const ScatterRun<Int> scatter = MoverOf<Int>(outLayout, to.size).scatter;
  const auto decode = Runs::Decode(CodecOf(from));
  const auto encode = Runs::Encode(CodecOf(to));

  Int images[kRun];
  ExactValueOf<Int> values[kRun];
  std::uint32_t flags[kRun];
  while (elements > 0) {
    const std::size_t run = std::min(elements, kRun);
    gather(inLayout, from.size, in, images, run);
    Tally<> tally;
    if (from.id != to.id) {
      decode(from, images, values, run);
      if (cutFirst) {
        for (std::size_t i = 0; i < run; ++i) CutToSignificantBits(values[i], binary64Bits);
      }
      encode(to, direction, saturate, values, images, flags, run);
      for (std::size_t i = 0; i < run; ++i) tally.Add(flags[i]);
    } else if constexpr (sizeof(Int) > sizeof(std::uint64_t)) {
      // Padding, which only elements wider than 8 bytes have, is written as zeros.
      if (from.paddingBytes != 0) {
        const Int fields = (Int{1} << (8 * (from.size - from.paddingBytes))) - 1;
        for (std::size_t i = 0; i < run; ++i) images[i] &= fields;
      }
    }
    scatter(outLayout, to.size, images, out, run);
    tally.AddTo(counts, run);
    in += run * from.size;
    out += run * to.size;
    elements -= run;
  }
}

// Formats of up to 8 bytes have their values in 64-bit integers, which cost a fraction of the
// 128-bit ones' shifts and comparisons.
bool Fits64(const Format& format) {
  return format.size <= sizeof(std::uint64_t) && CodecOf(format).decode64 != nullptr &&
         CodecOf(format).encode64 != nullptr;
}

}  // namespace

void RecodeRows(const Format& from, const ElementLayout& inLayout, const Format& to,
                const ElementLayout& outLayout, Rounding rounding, bool saturate,
                const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts& counts) {
  if (Fits64(from) && Fits64(to)) {
    RecodeRowsOf<std::uint64_t, Runs64>(from, inLayout, to, outLayout, rounding, saturate, in, out,
                                        elements, counts);
  } else {
    RecodeRowsOf<RegisterImage, Runs128>(from, inLayout, to, outLayout, rounding, saturate, in, out,
                                         elements, counts);
  }
}

}  // namespace kelvarin::recode
