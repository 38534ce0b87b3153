// The patterns of the tests, verify and the benchmarks.
#include "patterns.h"

#include <algorithm>
#include <iterator>
#include <random>

namespace kelvarin {

namespace patterns {

namespace {

std::uint64_t Mask(int bits) {
  return bits >= 64 ? ~UINT64_C(0) : (UINT64_C(1) << bits) - 1;
}

// A fraction of `bits` bits with a shape that random words seldom have.
std::uint64_t FractionShape(ItemRandom& rng, int bits) {
  const std::uint64_t all = Mask(bits);
  switch (rng.Below(11)) {
    case 9:
      if (bits > 32) {
        // At, just above or just below a tie of the last kept bit when 24 to 32 bits are cut:
        // where a second rounding, or a truncation before it, would go wrong.
        const unsigned position = 24 + static_cast<unsigned>(rng.Below(9));
        const std::uint64_t half = UINT64_C(1) << (position - 1);
        const std::uint64_t low = half | (rng.OneIn(2) ? rng.Below(8) : 0);
        return ((rng.Next() & all & ~((half << 1) - 1)) | (rng.OneIn(4) ? low - 1 : low)) & all;
      }
      return rng.Next() & all;
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return all;
    case 3:
      return UINT64_C(1) << rng.Below(static_cast<std::uint64_t>(bits));
    case 4:
      return rng.Next() & rng.Next() & rng.Next() & all;  // sparse
    case 5:
      return (rng.Next() | rng.Next() | rng.Next()) & all;  // dense
    case 6:
      return rng.Next() & Mask(rng.Between(1, bits));  // leading zeros
    case 7:
      return rng.Next() & all & ~Mask(rng.Between(0, bits - 1));  // trailing zeros
    default:
      return rng.Next() & all;
  }
}

}  // namespace

// Binary64 patterns near the points where a read rounds, clamps or changes form.
std::uint64_t RandomBinary64(ItemRandom& rng) {
  const std::uint64_t sign = rng.Next() & (UINT64_C(1) << 63);
  int exponent = 0;
  std::uint64_t fraction = FractionShape(rng, 52);
  switch (rng.Below(16)) {
    case 0:
    case 1:
    case 2:
    case 3:
      return rng.Next();
    case 4:
      exponent = 0;  // zeros and subnormals
      break;
    case 5:
      exponent = 0x7FF;  // infinities and NaN payloads, signalling ones included
      break;
    case 6:  // binary32 underflow and overflow
      exponent = 1023 + (rng.Below(2) ? rng.Between(-152, -124) : rng.Between(125, 129));
      break;
    case 7:  // the long format's range: 2^252 and 2^-260, characteristic 0 below 2^-256
      exponent = 1023 + (rng.Below(2) ? rng.Between(249, 254) : rng.Between(-263, -254));
      break;
    case 8: {  // binary32 rounding: the 29 dropped bits at, just below and just above a tie
      exponent = 1023 + rng.Between(-160, 130);
      static constexpr std::uint64_t kLow[] = {0,          1,          0x0FFFFFFF,
                                               0x10000000, 0x10000001, 0x1FFFFFFF};
      fraction = (fraction & ~Mask(29)) | kLow[rng.Below(std::size(kLow))];
      break;
    }
    default:
      exponent = rng.Between(0, 0x7FF);
      break;
  }
  return sign | (static_cast<std::uint64_t>(exponent) << 52) | fraction;
}

// Long patterns of every characteristic, unnormalized ones and fraction 0 weighted in.
std::uint64_t RandomHfpLong(ItemRandom& rng) {
  const std::uint64_t sign = rng.Next() & (UINT64_C(1) << 63);
  int characteristic = rng.Between(0, 127);
  std::uint64_t fraction = FractionShape(rng, 56);
  switch (rng.Below(12)) {
    case 0:
    case 1:
    case 2:
      return rng.Next();
    case 3:  // unnormalized: leading zero digits
      fraction = (rng.Next() & Mask(56)) >> (4 * rng.Between(1, 13) + rng.Between(0, 3));
      break;
    case 4:  // the ends of the range, where unnormalized values fall below 2^-260
      characteristic = rng.Below(2) ? rng.Between(0, 4) : rng.Between(123, 127);
      break;
    case 5:
      fraction = 0;
      break;
    case 6: {  // first digits at the binary exponent's boundaries
      static constexpr std::uint64_t kFirst[] = {1, 2, 4, 7, 8, 0xF};
      fraction = (kFirst[rng.Below(std::size(kFirst))] << 52) | (fraction & Mask(52));
      break;
    }
    default:
      break;
  }
  return sign | (static_cast<std::uint64_t>(characteristic) << 56) | fraction;
}

// binary32 patterns: subnormals and zeros, infinities and NaN payloads, the exponents near the
// ends of the range, and ties and near-ties of the digits System/360 short keeps.
std::uint64_t RandomBinary32(ItemRandom& rng) {
  const std::uint64_t sign = rng.Next() & (UINT64_C(1) << 31);
  int exponent = rng.Between(0, 0xFF);
  std::uint64_t fraction = FractionShape(rng, 23);
  switch (rng.Below(8)) {
    case 0:
    case 1:
      return rng.Next() & 0xFFFFFFFF;
    case 2:
      exponent = rng.Below(2) ? 0 : 0xFF;
      break;
    case 3:
      exponent = rng.Below(2) ? rng.Between(1, 4) : rng.Between(250, 254);
      break;
    case 4:  // the 1 to 3 bits that short drops, at, below and above half
      fraction = (fraction & ~Mask(3)) | rng.Below(8);
      break;
    default:
      break;
  }
  return sign | (static_cast<std::uint64_t>(exponent) << 23) | fraction;
}

// Short patterns: the high half of a long one, and of every characteristic with the fractions of
// random words, unnormalized ones and 0 weighted in.
std::uint64_t RandomHfpShort(ItemRandom& rng) {
  if (rng.Below(4) == 0) return rng.Next() & 0xFFFFFFFF;
  return RandomHfpLong(rng) >> 32;
}

// Every exponent field with fractions that matter, both signs: checked on every run.
std::vector<std::uint64_t> EdgeBinary64() {
  std::vector<std::uint64_t> fractions{
      0, 1, 2, Mask(52), Mask(51), UINT64_C(1) << 51, (UINT64_C(1) << 51) | 1};
  for (const std::uint64_t low :
       {UINT64_C(0x0FFFFFFF), UINT64_C(0x10000000), UINT64_C(0x10000001), UINT64_C(0x1FFFFFFF),
        UINT64_C(0x20000000), UINT64_C(0x30000000)}) {
    fractions.push_back(low);
    fractions.push_back((Mask(52) & ~Mask(30)) | low);
    fractions.push_back((UINT64_C(1) << 29) | low);
  }
  std::vector<std::uint64_t> edges;
  for (std::uint64_t sign = 0; sign < 2; ++sign) {
    for (std::uint64_t exponent = 0; exponent <= 0x7FF; ++exponent) {
      for (const std::uint64_t fraction : fractions) {
        edges.push_back((sign << 63) | (exponent << 52) | fraction);
      }
    }
  }
  return edges;
}

std::vector<std::uint64_t> EdgeHfpLong() {
  std::vector<std::uint64_t> fractions{0, Mask(56)};
  for (int bit = 0; bit < 56; ++bit) {
    fractions.push_back(UINT64_C(1) << bit);
    fractions.push_back(Mask(bit + 1));
  }
  std::vector<std::uint64_t> edges;
  for (std::uint64_t sign = 0; sign < 2; ++sign) {
    for (std::uint64_t characteristic = 0; characteristic <= 127; ++characteristic) {
      for (const std::uint64_t fraction : fractions) {
        edges.push_back((sign << 63) | (characteristic << 56) | fraction);
      }
    }
  }
  return edges;
}

std::vector<std::uint64_t> EdgeBinary32() {
  std::vector<std::uint64_t> fractions{
      0, 1, 2, Mask(23), Mask(22), UINT64_C(1) << 22, (UINT64_C(1) << 22) | 1};
  for (std::uint64_t low = 0; low < 8; ++low) {  // the bits short drops, on a run of ones
    fractions.push_back((Mask(23) & ~Mask(3)) | low);
    fractions.push_back((UINT64_C(1) << 3) | low);
  }
  std::vector<std::uint64_t> edges;
  for (std::uint64_t sign = 0; sign < 2; ++sign) {
    for (std::uint64_t exponent = 0; exponent <= 0xFF; ++exponent) {
      for (const std::uint64_t fraction : fractions) {
        edges.push_back((sign << 31) | (exponent << 23) | fraction);
      }
    }
  }
  return edges;
}

std::vector<std::uint64_t> EdgeHfpShort() {
  std::vector<std::uint64_t> edges;
  for (const std::uint64_t p : EdgeHfpLong()) edges.push_back(p >> 32);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

namespace {

// The edges of a format beyond the dialog's, in the low 64 bits.
std::vector<std::uint64_t> NarrowEdges(ArrayFormat format) {
  std::vector<std::uint64_t> edges;
  for (const Image p : EdgeImages(format)) edges.push_back(static_cast<std::uint64_t>(p));
  return edges;
}

}  // namespace

// A format beyond the dialog's four: its images' low 64 bits.
const std::vector<std::uint64_t>& Edges(ArrayFormat format) {
  static const std::vector<std::vector<std::uint64_t>> kEdges = [] {
    std::vector<std::vector<std::uint64_t>> edges{EdgeBinary64(), EdgeBinary32(), EdgeHfpLong(),
                                                  EdgeHfpShort()};
    for (std::size_t i = edges.size(); i < kFormats.size(); ++i) {
      edges.push_back(NarrowEdges(kFormats[i].id));
    }
    return edges;
  }();
  static_assert(static_cast<int>(ArrayFormat::kBinary64) == 0 &&
                static_cast<int>(ArrayFormat::kHfpShort) == 3);
  return kEdges[static_cast<std::size_t>(format)];
}

std::uint64_t RandomPattern(ArrayFormat format, ItemRandom& rng) {
  switch (format) {
    case ArrayFormat::kBinary64:
      return RandomBinary64(rng);
    case ArrayFormat::kBinary32:
      return RandomBinary32(rng);
    case ArrayFormat::kHfpLong:
      return RandomHfpLong(rng);
    case ArrayFormat::kHfpShort:
      return RandomHfpShort(rng);
    default:
      return static_cast<std::uint64_t>(RandomImage(format, rng));
  }
}

namespace {

Image Ones(int bits) {
  return bits >= 128 ? ~Image{0} : (Image{1} << bits) - 1;
}

// A fraction of any width: FractionShape's, or, often, a tie of a narrower precision (of every
// format's) at, below or above it.
Image WideShape(ItemRandom& rng, int bits) {
  static constexpr int kPrecisions[] = {3, 4, 8, 11, 24, 53, 56, 64, 113};
  if (rng.OneIn(3)) {
    const int precision = kPrecisions[rng.Below(std::size(kPrecisions))];
    const int dropped = bits - (precision - 1);
    if (dropped >= 1) {
      const Image random = (Image{rng.Next()} << 64 | rng.Next()) & Ones(bits);
      const Image half = Image{1} << (dropped - 1);
      Image p = (random & ~Ones(dropped)) | half;
      if (rng.OneIn(3)) p += rng.OneIn(2) ? 1 : Ones(bits);  // above, or below
      return p & Ones(bits);
    }
  }
  if (bits <= 64) return FractionShape(rng, bits);
  const Image high = FractionShape(rng, bits - 64);
  return high << 64 | (rng.OneIn(2) ? FractionShape(rng, 64) : (rng.OneIn(2) ? 0 : Mask(64)));
}

// Where the fields of a format lie, from its row.
struct Layout {
  int fractionBits;   // of the whole fraction (System/360 extended: both parts)
  int exponentShift;  // of the exponent field, above x87's integer bit
  int signShift;
  int maxField;
  // The binary exponent of the leading bit of a number of field `field` and a normalized
  // fraction: the field less this, for IEEE and VAX.
  int fieldOffset;
};

Layout LayoutOfRow(const Format& f) {
  const bool x87 = f.family == FormatFamily::kX87;
  Layout l{};
  l.fractionBits = f.fractionBits;
  l.exponentShift = f.fractionBits + (x87 ? 1 : 0);
  l.signShift = x87 ? 79 : 8 * static_cast<int>(f.size) - 1;
  l.maxField = (1 << f.exponentBits) - 1;
  l.fieldOffset = f.family == FormatFamily::kVax ? f.bias + 1 : f.bias;
  return l;
}

// The binary exponents where some format's range begins or ends.
std::vector<int> RangeEnds() {
  std::vector<int> ends;
  for (const Format& f : kFormats) {
    if (f.family == FormatFamily::kHfp) {
      ends.insert(ends.end(), {-260, -256, 252});
      continue;
    }
    const int offset = LayoutOfRow(f).fieldOffset;
    const int maxField = (1 << f.exponentBits) - 1;
    const int top =
        f.family == FormatFamily::kVax || f.rules.topExponentFinite ? maxField : maxField - 1;
    ends.insert(ends.end(), {1 - offset, 1 - offset - f.fractionBits, top - offset});
  }
  return ends;
}

// An exponent field of the format: 0, the largest, any, or near some format's range's end.
int RandomField(const Format& f, const Layout& l, ItemRandom& rng) {
  static const std::vector<int> kEnds = RangeEnds();
  switch (rng.Below(8)) {
    case 0:
      return 0;
    case 1:
      return l.maxField;
    case 2:
    case 3:
      return rng.Between(0, l.maxField);
    default:
      break;
  }
  const int exponent = kEnds[rng.Below(kEnds.size())] + rng.Between(-3, 3);
  const int field = f.family == FormatFamily::kHfp
                        ? (exponent >= 0 ? exponent / 4 : -((3 - exponent) / 4)) + 65
                        : exponent + l.fieldOffset;
  return field < 0 ? 0 : field > l.maxField ? l.maxField : field;
}

// A sign, a field and a fraction put where the format keeps them, with each family's odd bits.
Image Assemble(const Format& f, const Layout& l, bool negative, int field, Image fraction,
               ItemRandom& rng) {
  Image p = Image{negative} << l.signShift;
  if (f.family == FormatFamily::kHfp && f.size == 16) {
    // The low part: the high part's sign and characteristic less 14 mostly, anything sometimes.
    const Image lowHead = rng.OneIn(4) ? Image{rng.Below(256)}
                                       : Image{negative} << 7 | Image(unsigned(field - 14) & 0x7F);
    return p | Image(unsigned(field)) << 120 | (fraction >> 56) << 64 | lowHead << 56 |
           (fraction & Ones(56));
  }
  p |= Image(unsigned(field)) << l.exponentShift | (fraction & Ones(l.fractionBits));
  if (f.family == FormatFamily::kX87) {
    if (!rng.OneIn(6) != (field == 0)) p |= Image{1} << 63;  // J: set on most, clear on zeros
    if (f.size == 16 && rng.OneIn(4)) p |= Image{rng.Next() & Mask(48)} << 80;  // padding
  }
  return p;
}

}  // namespace

Image RandomImage(ArrayFormat format, ItemRandom& rng) {
  const Format& f = FormatOf(format);
  if (f.dialog) return RandomPattern(format, rng);
  const Layout l = LayoutOfRow(f);
  if (rng.OneIn(8)) {  // any bits
    const Image bits = Image{rng.Next()} << 64 | rng.Next();
    return bits & Ones(8 * static_cast<int>(f.size));
  }
  const bool negative = rng.OneIn(2);
  const int field = RandomField(f, l, rng);
  Image fraction = WideShape(rng, l.fractionBits);
  if (f.family == FormatFamily::kHfp && rng.OneIn(4)) {  // unnormalized
    fraction >>= 4 * rng.Between(1, l.fractionBits / 4 - 1);
  }
  return Assemble(f, l, negative, field, fraction, rng);
}

std::vector<Image> EdgeImages(ArrayFormat format) {
  const Format& f = FormatOf(format);
  const Layout l = LayoutOfRow(f);
  std::vector<Image> edges;
  if (f.size == 1) {  // every pattern
    for (unsigned p = 0; p < 256; ++p) edges.push_back(p);
    return edges;
  }
  const int bits = l.fractionBits;
  const Image fractions[] = {0,
                             1,
                             Ones(bits),
                             Ones(bits - 1),
                             Image{1} << (bits - 1),
                             Image{1} << (bits - 1) | 1,
                             Image{1} << (bits - 4),
                             Ones(bits - 4)};
  ItemRandom rng(7, static_cast<std::uint64_t>(format), 0);
  for (const bool negative : {false, true}) {
    for (int field = 0; field <= l.maxField; ++field) {
      // Every field of a narrow exponent; of a wide one, the ends and every 61st.
      const bool near = field < 4 || field > l.maxField - 4 || (field - l.fieldOffset) % 61 == 0;
      if (l.maxField > 255 && !near) continue;
      for (const Image fraction : fractions) {
        edges.push_back(Assemble(f, l, negative, field, fraction, rng));
      }
    }
  }
  return edges;
}

// The sign from bit 63, the exponent from bits 40-55, the fraction from the low bits.
std::uint64_t EverydayPattern(ArrayFormat format, std::uint64_t bits) {
  const std::uint64_t sign = bits >> 63;
  const std::uint64_t pick = bits >> 40 & 0xFFFF;
  switch (format) {
    case ArrayFormat::kBinary64:  // exponent field 1023 - 64 ... 1023 + 64
      return sign << 63 | (1023 - 64 + pick % 129) << 52 | (bits & UINT64_C(0x000FFFFFFFFFFFFF));
    case ArrayFormat::kBinary32:  // exponent field 127 - 64 ... 127 + 64
      return sign << 31 | (127 - 64 + pick % 129) << 23 | (bits & 0x007FFFFF);
    case ArrayFormat::kHfpLong:  // characteristic 64 - 16 ... 64 + 16, leading digit 1 ... F
      return sign << 63 | (64 - 16 + pick % 33) << 56 | (1 + pick / 33 % 15) << 52 |
             (bits & UINT64_C(0x000FFFFFFFFFFFFF));
    case ArrayFormat::kHfpShort:
      return sign << 31 | (64 - 16 + pick % 33) << 24 | (1 + pick / 33 % 15) << 20 |
             (bits & 0x000FFFFF);
    default:  // of the others, a random pattern's low 64 bits
      break;
  }
  ItemRandom rng(bits, static_cast<std::uint64_t>(format), 0);
  return static_cast<std::uint64_t>(RandomImage(format, rng));
}

// binary64 patterns: mostly values within the long format's range, some zeros, subnormals,
// out-of-range magnitudes, infinities and NaNs.
std::vector<std::uint64_t> MixedDoublePatterns(std::size_t count) {
  std::mt19937_64 rng(20261220);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<std::uint64_t> exponent(1023 - 250, 1023 + 240);
  std::vector<std::uint64_t> patterns(count);
  for (auto& p : patterns) {
    const std::uint64_t bits = rng();
    const int kind = pick(rng);
    const std::uint64_t sign = bits & (UINT64_C(1) << 63);
    const std::uint64_t fraction = bits & UINT64_C(0x000FFFFFFFFFFFFF);
    if (kind < 88) {
      p = sign | exponent(rng) << 52 | fraction;
    } else if (kind < 91) {
      p = sign;  // zero
    } else if (kind < 94) {
      p = sign | fraction;  // subnormal
    } else if (kind < 97) {
      p = bits;  // any exponent
    } else {
      p = sign | UINT64_C(0x7FF) << 52 | (kind == 99 ? fraction : 0);  // infinity or NaN
    }
  }
  return patterns;
}

// System/360 long patterns: mostly normalized, some unnormalized and some with characteristic 0.
std::vector<std::uint64_t> MixedHfpPatterns(std::size_t count) {
  std::mt19937_64 rng(360);
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<std::uint64_t> patterns(count);
  for (auto& p : patterns) {
    std::uint64_t bits = rng();
    const int kind = pick(rng);
    if (kind < 90) {
      bits |= UINT64_C(1) << 52;  // first hexadecimal digit not 0
      if ((bits & UINT64_C(0x7F) << 56) == 0) bits |= UINT64_C(0x41) << 56;
    } else if (kind < 95) {
      bits &= ~(UINT64_C(0xFF) << 48);  // two leading zero digits
    } else {
      bits &= ~(UINT64_C(0x7F) << 56);  // characteristic 0
    }
    p = bits;
  }
  return patterns;
}

// binary32 patterns: mostly normal values, some zeros, subnormals, infinities and NaNs.
std::vector<std::uint32_t> MixedSinglePatterns(std::size_t count) {
  std::mt19937 rng(32);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<std::uint32_t> exponent(1, 254);
  std::vector<std::uint32_t> patterns(count);
  for (auto& p : patterns) {
    const auto bits = static_cast<std::uint32_t>(rng());
    const int kind = pick(rng);
    const std::uint32_t sign = bits & 0x80000000;
    const std::uint32_t fraction = bits & 0x007FFFFF;
    if (kind < 90) {
      p = sign | exponent(rng) << 23 | fraction;
    } else if (kind < 93) {
      p = sign;  // zero
    } else if (kind < 97) {
      p = sign | fraction;  // subnormal
    } else {
      p = sign | 0x7F800000 | (kind == 99 ? fraction : 0);  // infinity or NaN
    }
  }
  return patterns;
}

// System/360 short patterns: the high halves of the long ones.
std::vector<std::uint32_t> MixedHfpShortPatterns(std::size_t count) {
  std::vector<std::uint32_t> patterns;
  for (const std::uint64_t p : MixedHfpPatterns(count)) {
    patterns.push_back(static_cast<std::uint32_t>(p >> 32));
  }
  return patterns;
}

std::vector<std::uint64_t> MixedPatterns(ArrayFormat format, std::size_t count) {
  switch (format) {
    case ArrayFormat::kBinary64:
      return MixedDoublePatterns(count);
    case ArrayFormat::kBinary32: {
      const std::vector<std::uint32_t> narrow = MixedSinglePatterns(count);
      return {narrow.begin(), narrow.end()};
    }
    case ArrayFormat::kHfpLong:
      return MixedHfpPatterns(count);
    case ArrayFormat::kHfpShort:
      break;
    default: {  // of the others, random patterns' low 64 bits
      std::vector<std::uint64_t> patterns;
      for (std::size_t i = 0; i < count; ++i) {
        ItemRandom rng(31, static_cast<std::uint64_t>(format), i);
        patterns.push_back(static_cast<std::uint64_t>(RandomImage(format, rng)));
      }
      return patterns;
    }
  }
  const std::vector<std::uint32_t> narrow = MixedHfpShortPatterns(count);
  return {narrow.begin(), narrow.end()};
}

}  // namespace patterns

}  // namespace kelvarin
