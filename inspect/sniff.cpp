// The ranking of what a file of binary numbers holds: each hypothesis's elements against what
// random bytes would give in the same format.
#include "sniff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include <kelvarin/segy.h>
#include "element_text.h"

namespace kelvarin {

namespace {

// Scores this close are equal: the two readings explain the data alike.
constexpr double kTie = 1e-9;
// A header is told only when the elements before the data cost at least this many bits.
constexpr double kHeaderEvidence = 64;
// The random patterns that each format's share of plausible ones is taken from.
constexpr std::size_t kRandomElements = 4096;
// A fraction bit is random when it is 1 in this share of the numbers or more, and 0 as often;
// fewer numbers than kMinNumbers tell nothing of the bits.
constexpr double kRandomLow = 0.35;
constexpr std::size_t kMinNumbers = 64;
constexpr int kTornRun = 4;

// splitmix64: a fixed sequence, so that the shares are the same on every run and build.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += UINT64_C(0x9E3779B97F4A7C15));
  z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
  z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
  return z ^ (z >> 31);
}

struct Shapes {
  std::vector<ElementShape> shapes;
  std::vector<ElementImage> images;
  int median = 0;
  // The magnitudes that the plausible numbers keep to: from the least to the largest of them, or,
  // where the elements are parts of wider ones, all.
  double low = HUGE_VAL;
  double high = 0;
  bool any = false;  // a normal number among them
};

bool Near(const ElementShape& shape, int median) {
  return shape.kind == ElementClass::kNormal &&
         std::abs(shape.leadingExponent - median) <= kPlausibleSpan &&
         std::abs(shape.leadingExponent) <= kPlausibleMagnitude;
}

Shapes ShapesOf(ArrayFormat format, ByteOrder order, std::span<const unsigned char> bytes,
                std::size_t count) {
  Shapes result;
  const std::size_t size = ElementSize(format);
  std::vector<int> exponents;
  for (std::size_t i = 0; i < count; ++i) {
    const ElementImage image = ImageOf(format, order, bytes.data() + i * size);
    const ElementShape shape = ShapeOf(format, image);
    result.shapes.push_back(shape);
    result.images.push_back(image);
    if (shape.kind == ElementClass::kNormal) exponents.push_back(shape.leadingExponent);
  }
  if (!exponents.empty()) {
    const auto middle = exponents.begin() + static_cast<std::ptrdiff_t>(exponents.size() / 2);
    std::nth_element(exponents.begin(), middle, exponents.end());
    result.median = exponents[exponents.size() / 2];
    result.any = true;
    // Elements that are parts of wider ones: those of one place keep to magnitudes of their own.
    bool apart = false;
    for (std::size_t parts = 2; parts * size <= kMaxElementSize && !apart; parts *= 2) {
      std::vector<double> low(parts, HUGE_VAL);
      std::vector<double> high(parts, 0);
      for (std::size_t i = 0; i < result.shapes.size(); ++i) {
        const ElementShape& shape = result.shapes[i];
        if (!Near(shape, result.median)) continue;
        low[i % parts] = std::min(low[i % parts], shape.magnitude);
        high[i % parts] = std::max(high[i % parts], shape.magnitude);
      }
      for (std::size_t a = 0; a < parts; ++a) {
        for (std::size_t b = 0; b < parts; ++b) {
          apart = apart || (low[a] <= high[a] && low[b] <= high[b] && low[a] > high[b]);
        }
      }
    }
    if (apart) {
      result.low = 0;
      result.high = HUGE_VAL;
    } else {
      for (const ElementShape& shape : result.shapes) {
        if (!Near(shape, result.median)) continue;
        result.low = std::min(result.low, shape.magnitude);
        result.high = std::max(result.high, shape.magnitude);
      }
    }
  }
  return result;
}

bool IsZero(const ElementShape& shape) {
  return shape.kind == ElementClass::kZero;
}
bool Plausible(const ElementShape& shape, const Shapes& shapes) {
  return Near(shape, shapes.median);
}

// Never certain either way: a format whose every pattern is plausible tells nothing.
double Certain(double share, std::size_t count) {
  const double least = 1.0 / static_cast<double>(count);
  return std::clamp(share, least, 1 - least);
}

// Bits of evidence of each element: log2 of how much likelier it is in data than in random bytes.
std::vector<double> Evidence(const Shapes& shapes, double randomShare) {
  // Capped, so that two formats of one size that both read the data well score alike: their
  // ranges differ, not what the data says of them.
  const double hit =
      std::min(kMostPerElement, std::log2((1 - std::exp2(-kMissBits)) / randomShare));
  const double miss = -kMissBits - std::log2(1 - randomShare);
  std::vector<double> evidence;
  evidence.reserve(shapes.shapes.size());
  for (const ElementShape& shape : shapes.shapes) {
    evidence.push_back(IsZero(shape) ? -kZeroCost : Plausible(shape, shapes) ? hit : miss);
  }
  return evidence;
}

// Bits of the fraction that break the shape data gives them, from the least significant up:
// bits that are mostly 0 (the trailing zeros of short values), then bits as often 1 as 0, then
// bits that the values' magnitudes bias. A biased bit below the random ones, or a random bit
// above the biased ones, is another element's sign, exponent or fraction seen through a
// misplaced start or a wrong format.
int TornBits(const Format& format, const Shapes& shapes, std::size_t first) {
  std::vector<std::size_t> ones(static_cast<std::size_t>(format.fractionBits));
  std::size_t numbers = 0;
  for (std::size_t i = first; i < shapes.shapes.size(); ++i) {
    if (!Plausible(shapes.shapes[i], shapes)) continue;
    ++numbers;
    for (std::size_t k = 0; k < ones.size(); ++k) ones[k] += (shapes.images[i] >> k & 1) != 0;
  }
  // Only where sign, exponent and fraction fill the element (x87 with its integer bit) does the
  // fraction end where the element does: a second part's own exponent, or padding, would count.
  const int integerBit = format.family == FormatFamily::kX87 ? 1 : 0;
  if (numbers < kMinNumbers || static_cast<std::size_t>(1 + format.exponentBits + integerBit +
                                                        format.fractionBits) != 8 * format.size) {
    return 0;
  }
  enum { kZeros, kRandom, kBiased } stage = kZeros;
  int torn = 0;
  int run = 0;  // bits out of shape in a row; a short run is the values' own doing
  const auto endRun = [&] {
    if (run >= kTornRun) torn += run;
    run = 0;
  };
  for (const std::size_t count : ones) {
    const double share = static_cast<double>(count) / static_cast<double>(numbers);
    const bool random = share > kRandomLow && share < 1 - kRandomLow;
    if (stage == kZeros && random) {
      endRun();
      stage = kRandom;
    } else if (stage == kZeros) {
      // Bits seldom 1 are short values' last digits; bits mostly 1 are no trailing zeros.
      share < 1 - kRandomLow ? endRun() : void(++run);
    } else if (stage == kRandom && !random) {
      stage = kBiased;
    } else if (stage == kBiased) {
      random ? void(++run) : endRun();
    }
  }
  endRun();
  return torn;
}

// The patterns that random bytes give in a format: every one of a format of up to two bytes,
// else a fixed pseudo-random sequence of them, the same on every run and build.
struct RandomPatterns {
  // Of the normal numbers within 2^kPlausibleMagnitude of 1, in order.
  std::vector<double> magnitudes;
  std::size_t count = 0;
  double plausible = 0;  // the share plausible among themselves
};

const RandomPatterns& RandomPatternsOf(ArrayFormat format) {
  static const auto table = [] {
    std::array<RandomPatterns, kFormats.size()> rows;
    for (const Format& row : kFormats) {
      RandomPatterns& random = rows[static_cast<std::size_t>(row.id)];
      random.count = row.size <= 2 ? std::size_t{1} << (8 * row.size) : kRandomElements;
      std::vector<unsigned char> bytes(random.count * row.size);
      std::uint64_t state = 1;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = row.size <= 2 ? static_cast<unsigned char>(i / row.size >> (8 * (i % row.size)))
                                 : static_cast<unsigned char>(NextRandom(state));
      }
      const Shapes shapes = ShapesOf(row.id, ByteOrder::kLittle, bytes, random.count);
      std::size_t plausible = 0;
      for (const ElementShape& shape : shapes.shapes) {
        if (Plausible(shape, shapes)) ++plausible;
        if (shape.kind == ElementClass::kNormal &&
            std::abs(shape.leadingExponent) <= kPlausibleMagnitude) {
          random.magnitudes.push_back(shape.magnitude);
        }
      }
      std::sort(random.magnitudes.begin(), random.magnitudes.end());
      random.plausible =
          Certain(static_cast<double>(plausible) / static_cast<double>(random.count), random.count);
    }
    return rows;
  }();
  return table[static_cast<std::size_t>(format)];
}

// The share of random patterns of the format that are plausible for data of these shapes.
double RandomShareFor(ArrayFormat format, const Shapes& shapes) {
  const RandomPatterns& random = RandomPatternsOf(format);
  const auto low = std::lower_bound(random.magnitudes.begin(), random.magnitudes.end(), shapes.low);
  const auto high = std::upper_bound(low, random.magnitudes.end(), shapes.high);
  return Certain(static_cast<double>(high - low) / static_cast<double>(random.count), random.count);
}

Hypothesis Rank(ArrayFormat format, ByteOrder order, std::size_t phase,
                std::span<const unsigned char> bytes) {
  Hypothesis h;
  h.format = format;
  h.order = order;
  h.offset = phase;
  h.score = -HUGE_VAL;
  const std::size_t size = ElementSize(format);
  if (bytes.size() < phase + size) return h;
  const std::size_t count = std::min(kSniffElements, (bytes.size() - phase) / size);
  const Shapes shapes = ShapesOf(format, order, bytes.subspan(phase), count);
  const std::vector<double> evidence = Evidence(shapes, RandomShareFor(format, shapes));
  // A header: the elements before the data, where they cost the most, up to a quarter of them,
  // and told only when most of them are not plausible.
  double sum = 0;
  double lowest = 0;
  std::size_t header = 0;
  std::size_t hits = 0;
  std::size_t hitsBefore = 0;
  for (std::size_t i = 0; i < count / 4; ++i) {
    sum += evidence[i];
    if (evidence[i] > 0) ++hits;
    if (sum < lowest) {
      lowest = sum;
      header = i + 1;
      hitsBefore = hits;
    }
  }
  if (lowest > -kHeaderEvidence || hitsBefore * 4 > header) header = 0;
  double total = 0;
  std::size_t numbers = 0;
  std::size_t plausible = 0;
  for (std::size_t i = header; i < count; ++i) {
    total += evidence[i];
    if (!IsZero(shapes.shapes[i])) {
      ++numbers;
      if (Plausible(shapes.shapes[i], shapes)) ++plausible;
    }
  }
  h.offset = phase + header * size;
  h.elements = count - header;
  h.torn = TornBits(FormatOf(format), shapes, header);
  h.score = total / static_cast<double>((count - header) * size) - kTornCost * h.torn;
  h.plausible = numbers == 0 ? 0 : static_cast<double>(plausible) / static_cast<double>(numbers);
  h.magnitude = shapes.median;
  std::size_t fine = 0;
  std::size_t whole = 0;
  for (std::size_t i = header; i < count; ++i) {
    const ElementShape& shape = shapes.shapes[i];
    if (!Plausible(shape, shapes) || !shape.fine) continue;
    ++fine;
    if (shape.whole) ++whole;
  }
  h.whole = fine >= kMinNumbers && whole == fine;
  return h;
}

// How many binades the format's exponents span, roughly: its range.
int Range(ArrayFormat format) {
  const Format& row = FormatOf(format);
  return row.radixBits << row.exponentBits;
}

std::optional<SegyFinding> SegyOf(std::span<const unsigned char> bytes) {
  const std::span<const std::byte> start(reinterpret_cast<const std::byte*>(bytes.data()),
                                         bytes.size());
  if (!segy::LooksLikeSegy(
          start.first(std::min<std::size_t>(start.size(), segy::kFileHeaderBytes)))) {
    return std::nullopt;
  }
  const segy::HeadRead read = segy::ReadFileHeader(start, true, std::nullopt, {});
  if (!read.header) return std::nullopt;
  const segy::FileHeader& header = *read.header;
  SegyFinding finding;
  finding.revisionMajor = header.revisionMajor;
  finding.revisionMinor = header.revisionMinor;
  finding.formatCode = header.formatCode;
  finding.order = header.order;
  finding.firstTrace = header.firstTrace;
  if (const segy::SampleCode* code = segy::SampleCodeOf(header.formatCode)) {
    finding.meaning = code->meaning;
    finding.format = code->format;
  }
  return finding;
}

}  // namespace

double RandomPlausibleShare(ArrayFormat format) {
  return RandomPatternsOf(format).plausible;
}

SniffReport SniffBytes(std::span<const unsigned char> bytes, std::size_t samples, std::size_t top) {
  SniffReport report;
  report.bytes = bytes.size();
  report.segy = SegyOf(bytes);
  for (const Format& row : kFormats) {
    for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      // A one-byte format has one order.
      if (order == ByteOrder::kBig && row.layouts[0] == row.layouts[1]) continue;
      for (std::size_t phase = 0; phase < row.size; ++phase) {
        report.ranked.push_back(Rank(row.id, order, phase, bytes));
      }
    }
  }
  // Of equal scores, the file's first byte as an element's first, and the format's usual order,
  // are the likelier; then the registry's order.
  std::stable_sort(report.ranked.begin(), report.ranked.end(),
                   [](const Hypothesis& a, const Hypothesis& b) {
                     if (std::abs(a.score - b.score) > kTie) return a.score > b.score;
                     if (a.offset != b.offset) return a.offset < b.offset;
                     const bool usualA = a.order == UsualOrder(a.format);
                     const bool usualB = b.order == UsualOrder(b.format);
                     if (usualA != usualB) return usualA;
                     const bool nearA = std::abs(a.magnitude) <= kNearOne;
                     const bool nearB = std::abs(b.magnitude) <= kNearOne;
                     if (nearA != nearB) return nearA;
                     if (a.whole != b.whole) return a.whole;
                     return Range(a.format) > Range(b.format);
                   });
  // The first values of those shown, as dump writes them.
  for (std::size_t k = 0; k < std::min(top, report.ranked.size()); ++k) {
    Hypothesis& h = report.ranked[k];
    const std::size_t size = ElementSize(h.format);
    for (std::uint64_t at = h.offset; at + size <= bytes.size() && h.samples.size() < samples;
         at += size) {
      h.samples.push_back(DescribeElement(h.format, h.order, bytes.data() + at).value);
    }
  }
  const auto enough = [](const Hypothesis& h) {
    return h.score >= kConvincingScore &&
           h.score * static_cast<double>(h.elements * ElementSize(h.format)) >= kConvincingBits;
  };
  report.text = LooksLikeText(bytes);
  report.convincing = !report.text && !report.ranked.empty() && enough(report.ranked[0]);
  return report;
}

bool LooksLikeText(std::span<const unsigned char> bytes) {
  std::size_t line = 0;
  bool ends = false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const unsigned char byte = bytes[at];
    if (byte == '\n' || byte == '\r') {
      line = 0;
      ends = true;
      continue;
    }
    if (++line > kLongestTextLine) return false;
    if (byte == '\t' || (byte >= 0x20 && byte < 0x7F)) continue;
    // A UTF-8 sequence: a lead byte C2-F4 and its continuation bytes 80-BF. The sample may end
    // inside the last one.
    const std::size_t continuations = byte >= 0xC2 && byte <= 0xDF   ? 1
                                      : byte >= 0xE0 && byte <= 0xEF ? 2
                                      : byte >= 0xF0 && byte <= 0xF4 ? 3
                                                                     : 0;
    if (continuations == 0) return false;
    for (std::size_t k = 1; k <= continuations && at + 1 < bytes.size(); ++k) {
      if ((bytes[++at] & 0xC0) != 0x80) return false;
    }
  }
  return ends;
}

SniffReport Sniff(ByteSource& in, std::size_t samples, std::size_t top) {
  std::vector<unsigned char> bytes(kSniffBytes);
  std::size_t held = 0;
  while (held < bytes.size()) {
    const std::size_t got =
        in.Read(reinterpret_cast<char*>(bytes.data()) + held, bytes.size() - held);
    if (got == 0) break;
    held += got;
  }
  bytes.resize(held);
  return SniffBytes(bytes, samples, top);
}

}  // namespace kelvarin
