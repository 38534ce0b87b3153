// The data sets of sniff's tests and of its table in the documents.
#include "data_sets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "reference_formats.h"

namespace kelvarin::testing {

namespace {

// mt19937_64's sequence is fixed by the standard; the distributions are not, so they are made here.
double Uniform(std::mt19937_64& rng) {
  return static_cast<double>(rng() >> 11) * 0x1p-53;
}
double Gaussian(std::mt19937_64& rng) {  // the sum of twelve uniforms: close enough for data
  double sum = -6;
  for (int i = 0; i < 12; ++i) sum += Uniform(rng);
  return sum;
}

reference::Number NumberOf(double value) {
  reference::Number number;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  number.negative = (bits >> 63) != 0;
  const int field = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & UINT64_C(0x000FFFFFFFFFFFFF);
  if (field == 0 && fraction == 0) return number;
  number.kind = reference::Number::Kind::kFinite;
  number.significand = field == 0 ? fraction : fraction | UINT64_C(0x0010000000000000);
  number.exponent = (field == 0 ? 1 : field) - 1075;
  return number;
}

}  // namespace

const char* DataSetName(DataSet set) {
  switch (set) {
    case DataSet::kSine:
      return "sine trace";
    case DataSet::kRandomWalk:
      return "random walk";
    case DataSet::kNoise:
      return "measured-like noise";
    case DataSet::kIntegers:
      return "integers stored as floats";
  }
  return "";
}

std::vector<double> DataSetValues(DataSet set, ArrayFormat format, std::size_t count) {
  const reference::Definition& definition = *reference::DefinitionNamed(FormatName(format));
  // Counts go as high as the format holds every whole number exactly: 2^precision.
  const int precision =
      definition.fractionBits + (definition.family == reference::Family::kHfp ? -3 : 1);
  const double counts = std::min(1000.0, std::ldexp(1.0, precision) + 1);
  std::mt19937_64 rng(static_cast<std::uint64_t>(set) + 1);
  std::vector<double> values;
  double walk = 250;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i);
    switch (set) {
      case DataSet::kSine:  // a decaying trace of 37 samples a period, as a geophone records it
        values.push_back(1500 * std::sin(t * 0.17 + 0.3) * std::exp(-t / 3000) +
                         0.01 * Gaussian(rng));
        break;
      case DataSet::kRandomWalk:
        walk += Gaussian(rng);
        values.push_back(walk);
        break;
      case DataSet::kNoise:  // a sensor's reading about its working point
        values.push_back(21.5 + 0.2 * Gaussian(rng));
        break;
      case DataSet::kIntegers:  // counts
        values.push_back(std::floor(Uniform(rng) * counts));
        break;
    }
  }
  // Eight-bit numbers are kept scaled so that the largest magnitude is the format's largest, as
  // tensors are stored in them; counts are stored as they are.
  if (definition.bytes == 1 && set != DataSet::kIntegers) {
    const reference::Number largest =
        reference::ReadPattern(definition, reference::LargestPattern(definition)).value;
    const double top = std::ldexp(static_cast<double>(largest.significand), largest.exponent);
    double most = 0;
    for (const double value : values) most = std::max(most, std::abs(value));
    for (double& value : values) value *= top / most;
  }
  return values;
}

std::vector<unsigned char> FileOf(const std::vector<double>& values, ArrayFormat format,
                                  ByteOrder order) {
  const reference::Definition& definition = *reference::DefinitionNamed(FormatName(format));
  const std::size_t size = ElementSize(format);
  std::vector<unsigned char> bytes(values.size() * size);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const reference::Written written =
        reference::WritePattern(definition, NumberOf(values[i]), reference::Mode::kNearest, false);
    reference::PatternToBytes(definition, order == ByteOrder::kBig, written.pattern,
                              bytes.data() + i * size);
  }
  return bytes;
}

SniffOutcome JudgeSniff(const SniffReport& report, ArrayFormat format, ByteOrder order) {
  SniffOutcome outcome;
  if (report.ranked.empty()) return outcome;
  outcome.first = &report.ranked[0];
  for (const Hypothesis& h : report.ranked) {
    if (h.format == format && h.order == order && h.offset == 0) {
      outcome.own = &h;
      break;
    }
  }
  if (outcome.own == outcome.first) {
    outcome.verdict = Verdict::kFirst;
  } else if (outcome.own != nullptr && outcome.own->score == outcome.first->score) {
    outcome.verdict = Verdict::kTie;
  }
  return outcome;
}

std::vector<unsigned char> RandomBytes(std::size_t count) {
  std::mt19937_64 rng(99);
  std::vector<unsigned char> bytes(count);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(rng() >> 56);
  return bytes;
}

}  // namespace kelvarin::testing
