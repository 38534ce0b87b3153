// Patterns of any format of the reference model's definitions, built from the fields that the
// definitions give.
#include "format_patterns.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "reference_arithmetic.h"

namespace kelvarin {

namespace verify {

namespace {

using reference::Family;
using reference::Number;

Uint128 Ones(int bits) {
  return bits <= 0 ? 0 : bits >= 128 ? ~Uint128{0} : (Uint128{1} << bits) - 1;
}

Uint128 Bit(int at) {
  return Uint128{1} << at;
}

Uint128 Random128(ItemRandom& rng) {
  return Uint128{rng.Next()} << 64 | rng.Next();
}

// System/360 extended: two long numbers, the low part's digits the 14 below the high part's.
constexpr int kHfpLongDigitsBits = 56;

bool HfpExtended(const Definition& f) {
  return f.family == Family::kHfp && f.bytes == 16;
}

// Where each field lies in the register image.
struct Fields {
  int signAt;
  int exponentAt;    // or the characteristic
  int fractionBits;  // below the exponent: x87's integer bit and its 63; extended's 112 digits
};

Fields FieldsOf(const Definition& f) {
  switch (f.family) {
    case Family::kX87:
      return {79, 64, 64};
    case Family::kHfp:
      if (HfpExtended(f)) return {127, 120, 112};
      break;
    default:
      break;
  }
  return {8 * f.bytes - 1, f.fractionBits, f.fractionBits};
}

// A pattern from its sign, exponent field and the bits below it; extended's 112 fraction bits go
// to the two parts, the low part's sign and characteristic as a writer of it sets them.
Uint128 Assemble(const Definition& f, bool negative, Uint128 field, Uint128 fraction) {
  const Fields at = FieldsOf(f);
  field &= Ones(f.exponentBits);
  fraction &= Ones(at.fractionBits);
  if (!HfpExtended(f)) {
    return (negative ? Bit(at.signAt) : 0) | field << at.exponentAt | fraction;
  }
  const Uint128 high =
      (negative ? Bit(127) : 0) | field << 120 | (fraction >> kHfpLongDigitsBits) << 64;
  const Uint128 lowCharacteristic = (field - 14) & 0x7F;
  return high | (negative ? Bit(63) : 0) | lowCharacteristic << kHfpLongDigitsBits |
         (fraction & Ones(kHfpLongDigitsBits));
}

// Bits of significand each format keeps: System/360's leading digit may hold fewer.
int Precision(const Definition& f) {
  switch (f.family) {
    case Family::kX87:
      return 64;
    case Family::kHfp:
      return f.fractionBits;
    default:
      return f.fractionBits + 1;
  }
}

// The binary exponents where some format's range ends or changes form: the leading 1 of its
// largest, least normal and least magnitudes, and 1; with the neighbouring binades.
const std::vector<int>& RangeEnds() {
  static const std::vector<int> kEnds = [] {
    std::vector<int> ends{0, 252, -256, -260};  // 1 and System/360's points
    for (const Definition& d : reference::kDefinitions) {
      const int top = static_cast<int>(Ones(d.exponentBits));
      switch (d.family) {
        case Family::kIeee:
        case Family::kX87:
          ends.insert(ends.end(), {top - 1 - d.bias, 1 - d.bias, 1 - d.bias - d.fractionBits});
          break;
        case Family::kE4M3:
          ends.insert(ends.end(), {top - d.bias, 1 - d.bias, 1 - d.bias - d.fractionBits});
          break;
        case Family::kVax:
          ends.insert(ends.end(), {top - d.bias - 1, -d.bias});
          break;
        case Family::kHfp:
          ends.insert(ends.end(), {251, 4 * (1 - 64) - 1 - d.fractionBits});
          break;
      }
    }
    std::vector<int> around;
    for (const int end : ends) {
      for (int step = -2; step <= 2; ++step) around.push_back(end + step);
    }
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    return around;
  }();
  return kEnds;
}

// The bit positions below which some other format's precision cuts this one's fraction: the
// tie sits one bit lower (System/360's first digit may keep up to 3 bits less).
std::vector<int> TiePositions(const Definition& f) {
  std::vector<int> positions;
  const int precision = Precision(f);
  for (const Definition& d : reference::kDefinitions) {
    const int kept = Precision(d);
    for (int less = 0; less <= (d.family == Family::kHfp ? 3 : 0); ++less) {
      const int cut = precision - (kept - less);
      if (cut >= 1 && cut <= FieldsOf(f).fractionBits) positions.push_back(cut - 1);
    }
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

// A fraction of `bits` bits with a shape that random words seldom have: at, just below or just
// above a tie at one of `ties`, or sparse, dense, with runs of zeros at either end.
Uint128 FractionShape(ItemRandom& rng, int bits, const std::vector<int>& ties) {
  const Uint128 all = Ones(bits);
  switch (rng.Below(12)) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return all;
    case 3:
      return Bit(static_cast<int>(rng.Below(static_cast<std::uint64_t>(bits))));
    case 4:
      return Random128(rng) & Random128(rng) & Random128(rng) & all;
    case 5:
      return (Random128(rng) | Random128(rng) | Random128(rng)) & all;
    case 6:
      return Random128(rng) & Ones(rng.Between(1, bits));
    case 7:
      return Random128(rng) & all & ~Ones(rng.Between(0, bits - 1));
    case 8:
    case 9:
    case 10: {
      if (ties.empty()) break;
      const int at = ties[rng.Below(ties.size())];
      const Uint128 above = Random128(rng) & all & ~Ones(at + 1);
      switch (rng.Below(4)) {
        case 0:
          return above | (Bit(at) - 1);  // just below the tie
        case 1:
          return (above | Bit(at) | 1) & all;  // just above
        default:
          return above | Bit(at);
      }
    }
    default:
      break;
  }
  return Random128(rng) & all;
}

struct Shape {
  std::vector<int> ties;
};

const Shape& ShapeOf(const Definition& f) {
  static const auto kShapes = [] {
    std::array<Shape, std::size(reference::kDefinitions)> shapes;
    for (std::size_t i = 0; i < shapes.size(); ++i)
      shapes[i].ties = TiePositions(reference::kDefinitions[i]);
    return shapes;
  }();
  return kShapes[static_cast<std::size_t>(&f - reference::kDefinitions)];
}

// The exponent field and the leading bits of a magnitude whose leading 1 is 2^leading, for a
// fraction of random lower bits; nothing where the format cannot place it.
bool PlaceLeading(const Definition& f, int leading, Uint128& field, Uint128& fraction) {
  const Fields at = FieldsOf(f);
  const long long top = static_cast<long long>(Ones(f.exponentBits));
  switch (f.family) {
    case Family::kIeee:
    case Family::kE4M3:
    case Family::kX87: {
      const bool x87 = f.family == Family::kX87;
      const long long e = static_cast<long long>(leading) + f.bias;
      if (e >= 1 && e <= top) {
        field = static_cast<Uint128>(e);
        fraction &= Ones(f.fractionBits);
        if (x87) fraction |= Bit(63);
        return true;
      }
      // A subnormal: its leading 1 in the fraction.
      const int position = leading - (1 - f.bias - f.fractionBits);
      if (position < 0 || position >= f.fractionBits) return false;
      field = 0;
      fraction = (fraction & Ones(position)) | Bit(position);
      return true;
    }
    case Family::kVax: {
      const long long e = static_cast<long long>(leading) + f.bias + 1;
      if (e < 1 || e > top) return false;
      field = static_cast<Uint128>(e);
      return true;
    }
    case Family::kHfp: {
      // 16^(c - 64) x 0.f: the first digit's leading 1 is 1 to 4 bits below 16^(c - 64).
      const int zeros = ((-(leading + 1)) % 4 + 4) % 4;
      const long long c = (leading + 1 + zeros) / 4 + 64;
      if (c < 0 || c > 127) return false;
      field = static_cast<Uint128>(c);
      const int position = at.fractionBits - 1 - zeros;
      fraction = (fraction & Ones(position)) | Bit(position);
      return true;
    }
  }
  return false;
}

}  // namespace

Uint128 RandomFormatPattern(const Definition& f, ItemRandom& rng) {
  const Fields at = FieldsOf(f);
  const Uint128 all = Ones(at.signAt + 1);
  if (rng.OneIn(4)) {
    Uint128 p = Random128(rng) & all;
    if (HfpExtended(f) && !rng.OneIn(4)) {  // mostly a low part as written
      p = Assemble(f, (p >> 127) != 0, p >> 120, (p >> 64 & Ones(56)) << 56 | (p & Ones(56)));
    }
    return p;
  }
  const bool negative = rng.OneIn(2);
  Uint128 fraction = FractionShape(rng, at.fractionBits, ShapeOf(f).ties);
  Uint128 field = Random128(rng) & Ones(f.exponentBits);
  const std::vector<int>& ends = RangeEnds();
  switch (rng.Below(8)) {
    case 0:
      field = 0;
      break;
    case 1:
      field = Ones(f.exponentBits);
      break;
    case 2:
      field = Ones(f.exponentBits) - 1;
      break;
    case 3:
    case 4:
    case 5: {
      const int leading = ends[rng.Below(ends.size())];
      Uint128 placed = 0;
      Uint128 shaped = fraction;
      if (PlaceLeading(f, leading, placed, shaped)) {
        field = placed;
        fraction = shaped;
      }
      break;
    }
    default:
      break;
  }
  switch (f.family) {
    case Family::kX87:
      // The integer bit as the field implies it, and now and then not (the invalid encodings
      // and the pseudo-denormals).
      fraction = (fraction & Ones(63)) | (field != 0 ? Bit(63) : 0);
      if (rng.OneIn(8)) fraction ^= Bit(63);
      break;
    case Family::kHfp:
      if (rng.OneIn(6)) {
        fraction >>= 4 * rng.Between(1, at.fractionBits / 4);  // unnormalized
      }
      break;
    case Family::kVax:
      if (rng.OneIn(8)) field = 0;  // dirty zeros and reserved operands
      break;
    default:
      break;
  }
  Uint128 p = Assemble(f, negative, field, fraction);
  if (HfpExtended(f) && rng.OneIn(8)) {  // a low part's sign or characteristic as found
    p ^= (Random128(rng) & (Bit(63) | Ones(7) << 56));
  }
  return p;
}

namespace {

// The numbers where converting to another format decides: each format's largest, least and
// least normal magnitudes and 1, and System/360's range points.
std::vector<Number> Landmarks() {
  std::vector<Number> marks;
  for (const Definition& d : reference::kDefinitions) {
    const Fields at = FieldsOf(d);
    std::vector<Uint128> patterns{reference::LargestPattern(d)};
    switch (d.family) {
      case Family::kIeee:
      case Family::kE4M3:
        patterns.insert(patterns.end(), {1, Bit(d.fractionBits)});
        break;
      case Family::kX87:
        patterns.insert(patterns.end(), {1, Bit(64) | Bit(63)});
        break;
      case Family::kVax:
        patterns.push_back(Bit(d.fractionBits));
        break;
      case Family::kHfp:
        patterns.insert(patterns.end(), {Assemble(d, false, 1, 1),
                                         Assemble(d, false, 1, Bit(at.fractionBits - 4))});
        break;
    }
    Number one;
    one.kind = Number::Kind::kFinite;
    one.significand = 1;
    patterns.push_back(reference::WritePattern(d, one, reference::Mode::kTruncate, false).pattern);
    for (const Uint128 p : patterns) marks.push_back(reference::ReadPattern(d, p).value);
  }
  for (const int power : {252, -256, -260}) {
    Number n;
    n.kind = Number::Kind::kFinite;
    n.significand = 1;
    n.exponent = power;
    marks.push_back(n);
  }
  return marks;
}

Number Scaled(Uint128 significand, int exponent) {
  Number n;
  n.kind = Number::Kind::kFinite;
  n.significand = significand;
  n.exponent = exponent;
  return n;
}

// The format's own special patterns: infinities, NaNs, and what only it has.
std::vector<Uint128> Specials(const Definition& f) {
  const Fields at = FieldsOf(f);
  const Uint128 top = Ones(f.exponentBits);
  std::vector<Uint128> p{0};
  switch (f.family) {
    case Family::kIeee: {
      const int fb = f.fractionBits;
      p.insert(p.end(), {Assemble(f, false, top, 0), Assemble(f, false, top, Bit(fb - 1)),
                         Assemble(f, false, top, Bit(fb - 1) | 1), Assemble(f, false, top, 1),
                         Assemble(f, false, top, Ones(fb)), Assemble(f, false, 0, Ones(fb))});
      if (fb >= 2) p.push_back(Assemble(f, false, top, Bit(fb - 2)));
      break;
    }
    case Family::kE4M3:
      p.insert(p.end(), {Assemble(f, false, top, Ones(f.fractionBits)),
                         Assemble(f, false, top, Ones(f.fractionBits) - 1),
                         Assemble(f, false, 0, Ones(f.fractionBits))});
      break;
    case Family::kX87: {
      const Uint128 j = Bit(63);
      p.insert(p.end(), {
                            Assemble(f, false, top, j),                // infinity
                            Assemble(f, false, top, j | Bit(62)),      // quiet NaN
                            Assemble(f, false, top, j | Bit(62) | 1),  // with a payload
                            Assemble(f, false, top, j | 1),            // signalling
                            Assemble(f, false, top, j | Ones(63)),     // every bit
                            Assemble(f, false, top, 0),                // pseudo-infinity
                            Assemble(f, false, top, 1),                // pseudo-NaN
                            Assemble(f, false, top, Bit(62)),          // quiet pseudo-NaN
                            Assemble(f, false, 1, 0),                  // unnormals
                            Assemble(f, false, static_cast<Uint128>(f.bias), Ones(63)),  //
                            Assemble(f, false, top - 1, Bit(62)),                        //
                            Assemble(f, false, 0, j),         // pseudo-denormals
                            Assemble(f, false, 0, j | 1),     //
                            Assemble(f, false, 0, Ones(63)),  // largest denormal
                        });
      break;
    }
    case Family::kVax:
      p.insert(p.end(), {Assemble(f, false, 0, 1), Assemble(f, false, 0, Ones(f.fractionBits)),
                         Assemble(f, true, 0, 0), Assemble(f, true, 0, 1),
                         Assemble(f, true, 0, Ones(f.fractionBits))});
      break;
    case Family::kHfp: {
      const int fb = at.fractionBits;
      p.insert(p.end(),
               {Assemble(f, true, 0, 0), Assemble(f, true, 64, 0), Assemble(f, false, 0, 1),
                Assemble(f, false, 0, Bit(fb - 4)), Assemble(f, false, 0, Ones(fb)),
                Assemble(f, false, 64, 1), Assemble(f, false, 1, 1), Assemble(f, false, 127, 1),
                Assemble(f, false, 127, Ones(fb)), Assemble(f, false, 64, Ones(fb - 4))});
      if (HfpExtended(f)) {
        const Uint128 one = Assemble(f, false, 65, Bit(fb - 4));
        p.insert(p.end(), {
                              one ^ Bit(63),                     // the low part's sign differs
                              one ^ (Ones(7) << 56),             // its characteristic as found
                              one | 1,                           // the last digit
                              Assemble(f, false, 64, Ones(56)),  // the low part's digits alone
                          });
      }
      break;
    }
  }
  return p;
}

}  // namespace

std::vector<Uint128> FormatEdges(const Definition& f) {
  std::vector<Uint128> edges = Specials(f);
  static const std::vector<Number> kLandmarks = Landmarks();
  for (const Number& mark : kLandmarks) {
    const Uint128 m = mark.significand;
    const int e = mark.exponent;
    // The value, the ties of its last digit and the numbers just beside them.
    const Number near[] = {mark,
                           Scaled(2 * m + 1, e - 1),
                           Scaled(2 * m - 1, e - 1),
                           Scaled(4 * m + 3, e - 2),
                           Scaled(4 * m + 1, e - 2),
                           Scaled(4 * m - 1, e - 2),
                           Scaled(4 * m - 3, e - 2),
                           Scaled(1, e - 1)};
    for (Number n : near) {
      if (n.significand == 0 || reference::BitLength(n.significand) > 126) continue;
      for (const auto mode : {reference::Mode::kTruncate, reference::Mode::kNearest}) {
        const Uint128 p = reference::WritePattern(f, n, mode, false).pattern;
        const bool exact = reference::SameNumber(reference::ReadPattern(f, p).value, n);
        // The number, or where this format cannot hold it the nearest ones, and the patterns
        // beside them.
        if (mode == reference::Mode::kTruncate || !exact) {
          edges.insert(edges.end(), {p, p + 1, p - 1});
        }
      }
    }
  }
  // Both signs of each.
  const Uint128 sign = Bit(FieldsOf(f).signAt) | (HfpExtended(f) ? Bit(63) : 0);
  const Uint128 all = Ones(FieldsOf(f).signAt + 1);
  const std::size_t positive = edges.size();
  for (std::size_t i = 0; i < positive; ++i) {
    edges[i] &= all;
    edges.push_back(edges[i] ^ sign);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

}  // namespace verify

}  // namespace kelvarin
