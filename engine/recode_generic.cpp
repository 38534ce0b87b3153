// The generic recoding: elements gathered from their bytes by the registry's layouts, decoded
// by the source's family and encoded by the target's with the rounding's rules in one loop of
// the pair of formats compiled with both rows' fields as constants, in runs whose counts go
// through the tally of the kernels.
#include "recode_generic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "hfp_codec.h"
#include "ieee_codec.h"
#include "recode_outcomes.h"
#include "vax_codec.h"
#include "x87_codec.h"

namespace kelvarin::recode {

namespace {

constexpr std::size_t kRun = Tally<>::kRun;

// The integer that holds a format's register image.
template <std::size_t kSize>
using ImageOf = std::conditional_t<
    (kSize > sizeof(std::uint64_t)), Uint128,
    std::conditional_t<
        (kSize > sizeof(std::uint32_t)), std::uint64_t,
        std::conditional_t<(kSize > 2), std::uint32_t,
                           std::conditional_t<(kSize > 1), std::uint16_t, std::uint8_t>>>>;

template <typename Word>
[[gnu::always_inline]] inline Word Swapped(Word word) {
  if constexpr (sizeof word == 1) {
    return word;
  } else if constexpr (sizeof word == 2) {
    return __builtin_bswap16(word);
  } else if constexpr (sizeof word == 4) {
    return __builtin_bswap32(word);
  } else if constexpr (sizeof word == 8) {
    return __builtin_bswap64(word);
  } else {
    return Uint128{__builtin_bswap64(static_cast<std::uint64_t>(word))} << 64 |
           __builtin_bswap64(static_cast<std::uint64_t>(word >> 64));
  }
}

// The 16-bit words of a little-endian load in the reverse order: VAX's layouts.
template <typename Word>
[[gnu::always_inline]] inline Word WordsReversed(Word word) {
  const Word swapped = Swapped(word);
  const Word low = static_cast<Word>(~Word{0} / 0xFFFF * 0xFF);  // 0x00FF in every word
  return static_cast<Word>((swapped >> 8 & low) | (swapped & low) << 8);
}

// How a layout maps an element's bytes to its image: a load of the processor's order, of the
// reverse, of VAX's, or a byte at a time.
enum class Arrangement { kNative, kSwapped, kWordsReversed, kBytes };

Arrangement ArrangementOf(const ElementLayout& layout, std::size_t size) {
  constexpr bool kLittleHost = std::endian::native == std::endian::little;
  bool little = true;
  bool big = true;
  bool words = size % 2 == 0 && size != 10;  // VAX's sizes
  for (std::size_t j = 0; j < size; ++j) {
    little = little && layout[j] == j;
    big = big && layout[j] == size - 1 - j;
    words = words && layout[j] == size - 2 - (j & ~std::size_t{1}) + (j & 1);
  }
  if (!kLittleHost && size == 10) return Arrangement::kBytes;
  if (little || big) return little == kLittleHost ? Arrangement::kNative : Arrangement::kSwapped;
  return words && kLittleHost ? Arrangement::kWordsReversed : Arrangement::kBytes;
}

// kSize bytes in the processor's order (little-endian, for the sizes that are not a word's), in
// whole words: ten bytes copied through memory would
// be stored in parts and loaded whole, which stalls the processor's store forwarding.
template <std::size_t kSize, typename Word>
[[gnu::always_inline]] inline Word Loaded(const std::byte* in) {
  if constexpr (kSize == sizeof(Word)) {
    Word word;
    std::memcpy(&word, in, kSize);
    return word;
  } else {
    std::uint64_t low;
    std::memcpy(&low, in, sizeof low);
    ImageOf<kSize - sizeof low> high;
    std::memcpy(&high, in + sizeof low, sizeof high);
    return Word{high} << 64 | low;
  }
}

template <std::size_t kSize, typename Word>
[[gnu::always_inline]] inline void Store(Word word, std::byte* out) {
  if constexpr (kSize == sizeof(Word)) {
    std::memcpy(out, &word, kSize);
  } else {
    const auto low = static_cast<std::uint64_t>(word);
    const auto high = static_cast<ImageOf<kSize - sizeof low>>(word >> 64);
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + sizeof low, &high, sizeof high);
  }
}

// 128-bit images read and written in 64-bit halves: GCC writes a 128-bit value built in two
// registers to the stack in halves and copies it whole, which stalls the processor's store
// forwarding, and it shifts and masks both halves where one would do.
constexpr std::size_t kLowHalf = std::endian::native == std::endian::little ? 0 : 8;

// A 16-byte element's halves as its image's, on a little-endian processor: the first eight
// bytes are the low half in the processor's order and the high one in the reverse and VAX's.
template <Arrangement kArrangement>
[[gnu::always_inline]] inline void HalvesOf(std::uint64_t first, std::uint64_t second,
                                            std::uint64_t& low, std::uint64_t& high) {
  if constexpr (kArrangement == Arrangement::kNative) {
    low = first;
    high = second;
  } else if constexpr (kArrangement == Arrangement::kSwapped) {
    low = Swapped(second);
    high = Swapped(first);
  } else {
    low = WordsReversed(second);
    high = WordsReversed(first);
  }
}

template <Arrangement kArrangement>
constexpr bool kByHalves = (std::endian::native == std::endian::little) &&
                           (kArrangement != Arrangement::kBytes);

// A run of images from elements of kSize bytes, and back.
template <std::size_t kSize, Arrangement kArrangement, typename Int>
void GatherOf(const ElementLayout& layout, const std::byte* in, Int* images, std::size_t count) {
  using Word = ImageOf<kSize>;
  constexpr int kSpare = 8 * static_cast<int>(sizeof(Word) - kSize);  // x87's ten bytes of 16
  for (std::size_t i = 0; i < count; ++i) {
    if constexpr (kSize == 16 && kByHalves<kArrangement>) {
      std::uint64_t halves[2];
      std::memcpy(halves, in + i * kSize, sizeof halves);
      std::uint64_t low;
      std::uint64_t high;
      HalvesOf<kArrangement>(halves[0], halves[1], low, high);
      auto* at = reinterpret_cast<std::byte*>(images + i);
      std::memcpy(at + kLowHalf, &low, sizeof low);
      std::memcpy(at + (sizeof low - kLowHalf), &high, sizeof high);
    } else if constexpr (kArrangement == Arrangement::kBytes) {
      Int image = 0;
      for (std::size_t j = 0; j < kSize; ++j) {
        image |= Int{std::to_integer<std::uint8_t>(in[i * kSize + j])} << (8 * layout[j]);
      }
      images[i] = image;
    } else {
      Word word = Loaded<kSize, Word>(in + i * kSize);
      if constexpr (kArrangement == Arrangement::kSwapped) word = Word(Swapped(word) >> kSpare);
      if constexpr (kArrangement == Arrangement::kWordsReversed) word = WordsReversed(word);
      images[i] = word;
    }
  }
}

template <std::size_t kSize, Arrangement kArrangement, typename Int>
void ScatterOf(const ElementLayout& layout, const Int* images, std::byte* out, std::size_t count) {
  using Word = ImageOf<kSize>;
  constexpr int kSpare = 8 * static_cast<int>(sizeof(Word) - kSize);
  for (std::size_t i = 0; i < count; ++i) {
    if constexpr (kSize == 16 && kByHalves<kArrangement>) {
      const auto* at = reinterpret_cast<const std::byte*>(images + i);
      std::uint64_t low;
      std::uint64_t high;
      std::memcpy(&low, at + kLowHalf, sizeof low);
      std::memcpy(&high, at + (sizeof low - kLowHalf), sizeof high);
      // Each arrangement is its own inverse.
      std::uint64_t halves[2];
      HalvesOf<kArrangement>(low, high, halves[0], halves[1]);
      std::memcpy(out + i * kSize, halves, sizeof halves);
    } else if constexpr (kArrangement == Arrangement::kBytes) {
      for (std::size_t j = 0; j < kSize; ++j) {
        out[i * kSize + j] = static_cast<std::byte>(images[i] >> (8 * layout[j]));
      }
    } else {
      auto word = static_cast<Word>(images[i]);
      if constexpr (kArrangement == Arrangement::kSwapped) word = Swapped(Word(word << kSpare));
      if constexpr (kArrangement == Arrangement::kWordsReversed) word = WordsReversed(word);
      Store<kSize>(word, out + i * kSize);
    }
  }
}

template <typename Int>
using GatherRun = void (*)(const ElementLayout&, const std::byte*, Int*, std::size_t);
template <typename Int>
using ScatterRun = void (*)(const ElementLayout&, const Int*, std::byte*, std::size_t);

template <typename Int>
struct Mover {
  GatherRun<Int> gather;
  ScatterRun<Int> scatter;
};

template <std::size_t kSize, typename Int>
Mover<Int> MoverOfSize(Arrangement arrangement) {
  switch (arrangement) {
    case Arrangement::kNative:
      return {&GatherOf<kSize, Arrangement::kNative, Int>,
              &ScatterOf<kSize, Arrangement::kNative, Int>};
    case Arrangement::kSwapped:
      return {&GatherOf<kSize, Arrangement::kSwapped, Int>,
              &ScatterOf<kSize, Arrangement::kSwapped, Int>};
    case Arrangement::kWordsReversed:
      if constexpr (kSize % 2 == 0 && kSize != 10) {
        return {&GatherOf<kSize, Arrangement::kWordsReversed, Int>,
                &ScatterOf<kSize, Arrangement::kWordsReversed, Int>};
      }
      break;
    case Arrangement::kBytes:
      break;
  }
  return {&GatherOf<kSize, Arrangement::kBytes, Int>, &ScatterOf<kSize, Arrangement::kBytes, Int>};
}

// The sizes of the registry's formats, in the width of their values: no row has another.
template <typename Int>
Mover<Int> MoverOf(const ElementLayout& layout, std::size_t size) {
  const Arrangement arrangement = ArrangementOf(layout, size);
  if constexpr (sizeof(Int) == sizeof(std::uint64_t)) {
    switch (size) {
      case 1:
        return MoverOfSize<1, Int>(arrangement);
      case 2:
        return MoverOfSize<2, Int>(arrangement);
      case 4:
        return MoverOfSize<4, Int>(arrangement);
      case 8:
        return MoverOfSize<8, Int>(arrangement);
      default:
        break;
    }
  } else {
    switch (size) {
      case 10:
        return MoverOfSize<10, Int>(arrangement);
      case 16:
        return MoverOfSize<16, Int>(arrangement);
      default:
        break;
    }
  }
  std::abort();
}

// A value narrowed to a target of up to 8 bytes: the significand and the payload keep their
// leading 63 bits, the last of them ORed with every bit below. Every such format rounds to at
// most 56 bits below the leading one (System/360 long: its first digit's leading zeros besides),
// so the rounding, its inexactness and a payload's loss come out as from all the bits. A source
// whose numbers all have kWidth significant bits is cut at a constant place: its smaller ones lie
// far below every such target's range, and stay finite and below it.
template <int kWidth, typename From>
[[gnu::always_inline]] inline ExactValue64 Narrowed(const ExactValueOf<From>& v) {
  using To = std::uint64_t;
  ExactValue64 w = WithClassOf<To>(v);
  constexpr int kKept = kIntBits<To> - 1;
  const int excess = kWidth != 0 ? kWidth - kKept : std::max(BitLength(v.significand) - kKept, 0);
  const From rest = v.significand & ((From{1} << excess) - 1);
  w.exponent = v.exponent + excess;
  w.significand = static_cast<To>(v.significand >> excess) | To{rest != 0};
  const auto high = static_cast<To>(v.payload >> kIntBits<To>);
  w.payload = high | To{static_cast<To>(v.payload) != 0};
  return w;
}

// A number cut toward zero to `bits` significant bits, as the working value's binary64 read
// cuts it: every value that the formats read lies within binary64's normal range.
template <typename Int>
[[gnu::always_inline]] inline void CutToSignificantBits(ExactValueOf<Int>& value, int bits) {
  const int excess = BitLength(value.significand) - bits;
  if (value.kind != ValueClass::kFinite || excess <= 0) return;
  const auto cut = ShiftRightRounded(value.significand, excess, Direction::kTowardZero);
  value.significand = cut.value;
  value.exponent += excess;
  value.cut = value.cut || cut.inexact;
}

// The integer of a format's values: 64 bits for formats of up to 8 bytes, which cost a fraction
// of the 128-bit ones' shifts and comparisons.
template <std::size_t kSize>
using ValueIntOf = std::conditional_t<(kSize > sizeof(std::uint64_t)), Uint128, std::uint64_t>;

// A format's codec with its row's fields as constants, so that each format's loops are compiled
// for its own widths and rules.
template <ArrayFormat kId, typename Int>
constexpr auto CodecFor() {
  constexpr Format kRow = FormatOf(kId);
  if constexpr (kRow.family == FormatFamily::kIeee) {
    return IeeeCodec<Int>(kRow);
  } else if constexpr (kRow.family == FormatFamily::kHfp) {
    return HfpCodec<Int>(kRow);
  } else if constexpr (kRow.family == FormatFamily::kX87) {
    return X87Codec(kRow);
  } else {
    return VaxCodec<Int>(kRow);
  }
}

// A run of images of the format kFrom (of its ValueIntOf) recoded into images of kTo, with each
// element's Outcome bits: one loop a pair, so that the value passes from the decode to the encode
// in registers. cut: to binary64's bits first, where truncation keeps the dialog's bits.
using PairRun = void (*)(const void* in, void* out, Direction direction, bool cut, bool saturate,
                         std::uint32_t* flags, std::size_t count);

template <typename Int>
[[gnu::always_inline]] inline Int ImageAt(const void* images, std::size_t i) {
  const auto* at = static_cast<const std::byte*>(images) + i * sizeof(Int);
  if constexpr (sizeof(Int) == sizeof(std::uint64_t)) {
    Int image;
    std::memcpy(&image, at, sizeof image);
    return image;
  } else {
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, at + kLowHalf, sizeof low);
    std::memcpy(&high, at + (sizeof low - kLowHalf), sizeof high);
    return Int{high} << 64 | low;
  }
}

template <typename Int>
[[gnu::always_inline]] inline void PutImage(void* images, std::size_t i, Int image) {
  auto* at = static_cast<std::byte*>(images) + i * sizeof(Int);
  if constexpr (sizeof(Int) == sizeof(std::uint64_t)) {
    std::memcpy(at, &image, sizeof image);
  } else {
    const auto low = static_cast<std::uint64_t>(image);
    const auto high = static_cast<std::uint64_t>(image >> 64);
    std::memcpy(at + kLowHalf, &low, sizeof low);
    std::memcpy(at + (sizeof low - kLowHalf), &high, sizeof high);
  }
}

// The integer of a format's decoded values: 64 bits for formats of up to 8 bytes and for x87,
// whose significand and payload fit them; a wide target's encode takes them as they are.
template <ArrayFormat kId>
using DecodedIntOf = std::conditional_t<FormatOf(kId).family == FormatFamily::kX87, std::uint64_t,
                                        ValueIntOf<FormatOf(kId).size>>;

// The significant bits of every number of a 16-byte format, where they are fixed: System/360
// extended's unnormalized fractions have fewer.
template <ArrayFormat kId>
constexpr int FixedWidthOf() {
  constexpr Format kRow = FormatOf(kId);
  return kRow.family == FormatFamily::kHfp ? 0 : kRow.fractionBits + 1;
}

template <ArrayFormat kFrom, ArrayFormat kTo>
void RecodePairRun(const void* in, void* out, Direction direction, bool cut, bool saturate,
                   std::uint32_t* flags, std::size_t count) {
  using InInt = ValueIntOf<FormatOf(kFrom).size>;
  using OutInt = ValueIntOf<FormatOf(kTo).size>;
  using ReadInt = DecodedIntOf<kFrom>;
  static constexpr auto kDecoder = CodecFor<kFrom, InInt>();
  static constexpr auto kEncoder = CodecFor<kTo, OutInt>();
  constexpr int kBinary64Bits = FormatOf(ArrayFormat::kBinary64).fractionBits + 1;
  for (std::size_t i = 0; i < count; ++i) {
    ExactValueOf<ReadInt> read;
    kDecoder.Decode(ImageAt<InInt>(in, i), read);
    if constexpr (FormatOf(kFrom).dialog) {
      if (cut) CutToSignificantBits(read, kBinary64Bits);
    }
    if constexpr (sizeof(OutInt) < sizeof(ReadInt)) {
      PutImage(
          out, i,
          kEncoder.Encode(direction, saturate, Narrowed<FixedWidthOf<kFrom>()>(read), flags[i]));
    } else {
      PutImage(out, i, kEncoder.Encode(direction, saturate, read, flags[i]));
    }
  }
}

constexpr std::size_t kFormatCount = kFormats.size();

template <std::size_t kPair>
constexpr PairRun PairRunOf() {
  constexpr auto kFrom = static_cast<ArrayFormat>(kPair / kFormatCount);
  constexpr auto kTo = static_cast<ArrayFormat>(kPair % kFormatCount);
  if constexpr (kFrom == kTo) {
    return nullptr;  // the bytes are moved only
  } else {
    return &RecodePairRun<kFrom, kTo>;
  }
}

template <std::size_t... kPairs>
constexpr std::array<PairRun, sizeof...(kPairs)> PairRuns(std::index_sequence<kPairs...>) {
  return {PairRunOf<kPairs>()...};
}

PairRun PairRunFor(ArrayFormat from, ArrayFormat to) {
  static constexpr auto kRuns = PairRuns(std::make_index_sequence<kFormatCount * kFormatCount>());
  return kRuns[static_cast<std::size_t>(from) * kFormatCount + static_cast<std::size_t>(to)];
}

// A run's flags counted in a loop of their own, which the compiler vectorizes.
void TallyRun(const std::uint32_t* flags, std::size_t count, Tally<>::Totals& totals) {
  Tally<> tally;
  for (std::size_t i = 0; i < count; ++i) tally.Add(flags[i]);
  tally.AddTo(totals, count);
}

// Runs of elements gathered, recoded and scattered.
template <typename InInt, typename OutInt>
void RecodeRowsOf(const Format& from, const ElementLayout& inLayout, const Format& to,
                  const ElementLayout& outLayout, Rounding rounding, bool saturate,
                  const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts& counts) {
  const bool truncate = rounding == Rounding::kTruncate;
  const bool cutFirst = truncate && !TruncatesTowardZero(from, to);
  const Direction direction =
      truncate && !cutFirst ? Direction::kTowardZero : Direction::kNearestEven;
  const GatherRun<InInt> gather = MoverOf<InInt>(inLayout, from.size).gather;
  const PairRun recode = PairRunFor(from.id, to.id);
  const ScatterRun<OutInt> scatter = MoverOf<OutInt>(outLayout, to.size).scatter;

  // Elements of 8 and 16 bytes in the processor's order are their images already: the loop
  // reads and writes the arrays themselves.
  const bool readsArray =
      sizeof(InInt) == from.size && ArrangementOf(inLayout, from.size) == Arrangement::kNative;
  const bool writesArray =
      sizeof(OutInt) == to.size && ArrangementOf(outLayout, to.size) == Arrangement::kNative;

  InInt inImages[kRun];
  OutInt outImages[kRun];
  std::uint32_t flags[kRun];
  Tally<>::Totals totals;
  while (elements > 0) {
    const std::size_t run = std::min(elements, kRun);
    if (!readsArray) gather(inLayout, in, inImages, run);
    recode(readsArray ? static_cast<const void*>(in) : inImages,
           writesArray ? static_cast<void*>(out) : outImages, direction, cutFirst, saturate, flags,
           run);
    TallyRun(flags, run, totals);
    if (!writesArray) scatter(outLayout, outImages, out, run);
    in += run * from.size;
    out += run * to.size;
    elements -= run;
  }
  totals.AddTo(counts);
}

// The same format on both sides: the bytes moved, padding written as zeros, every element exact.
template <typename Int>
void MoveRows(const Format& format, const ElementLayout& inLayout, const ElementLayout& outLayout,
              const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts& counts) {
  const GatherRun<Int> gather = MoverOf<Int>(inLayout, format.size).gather;
  const ScatterRun<Int> scatter = MoverOf<Int>(outLayout, format.size).scatter;
  const std::size_t fieldBytes = format.size - format.paddingBytes;
  const Int fields = fieldBytes >= sizeof(Int) ? ~Int{0} : (Int{1} << (8 * fieldBytes)) - 1;
  Int images[kRun];
  counts.elements += elements;
  counts.exact += elements;
  while (elements > 0) {
    const std::size_t run = std::min(elements, kRun);
    gather(inLayout, in, images, run);
    if (format.paddingBytes != 0) {
      for (std::size_t i = 0; i < run; ++i) images[i] &= fields;
    }
    scatter(outLayout, images, out, run);
    in += run * format.size;
    out += run * format.size;
    elements -= run;
  }
}

bool Fits64(const Format& format) {
  return format.size <= sizeof(std::uint64_t);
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
  if (from.id == to.id) {
    if (Fits64(from)) {
      MoveRows<std::uint64_t>(from, inLayout, outLayout, in, out, elements, counts);
    } else {
      MoveRows<Uint128>(from, inLayout, outLayout, in, out, elements, counts);
    }
    return;
  }
  if (Fits64(from) && Fits64(to)) {
    RecodeRowsOf<std::uint64_t, std::uint64_t>(from, inLayout, to, outLayout, rounding, saturate,
                                               in, out, elements, counts);
  } else if (Fits64(from)) {
    RecodeRowsOf<std::uint64_t, Uint128>(from, inLayout, to, outLayout, rounding, saturate, in, out,
                                         elements, counts);
  } else if (Fits64(to)) {
    RecodeRowsOf<Uint128, std::uint64_t>(from, inLayout, to, outLayout, rounding, saturate, in, out,
                                         elements, counts);
  } else {
    RecodeRowsOf<Uint128, Uint128>(from, inLayout, to, outLayout, rounding, saturate, in, out,
                                   elements, counts);
  }
}

}  // namespace kelvarin::recode
