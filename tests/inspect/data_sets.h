// The realistic data sets that sniff must recognise, written in every format and byte order by
// the reference model.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <kelvarin/formats.h>
#include "sniff.h"

namespace kelvarin::testing {

enum class DataSet { kSine, kRandomWalk, kNoise, kIntegers };
inline constexpr std::array<DataSet, 4> kDataSets{DataSet::kSine, DataSet::kRandomWalk,
                                                  DataSet::kNoise, DataSet::kIntegers};
const char* DataSetName(DataSet set);  // "sine trace"

// The values of each data set that the tests and the table take.
inline constexpr std::size_t kDataSetValues = 2048;

// The values of a data set as they would be stored in the format, the same on every run: counts
// up to the largest whole number the format holds exactly, and in an eight-bit format each set
// scaled so that its largest magnitude is the format's largest.
std::vector<double> DataSetValues(DataSet set, ArrayFormat format, std::size_t count);

// The bytes of a file of the values, each rounded to nearest in the format by the reference model.
std::vector<unsigned char> FileOf(const std::vector<double>& values, ArrayFormat format,
                                  ByteOrder order);

// How sniff took a file written in `format` and `order`: its own hypothesis (offset 0) first,
// tied with the first (equal scores, ranked by the order of ties), or below it.
enum class Verdict { kFirst, kTie, kMissed };
struct SniffOutcome {
  Verdict verdict = Verdict::kMissed;
  const Hypothesis* first = nullptr;
  const Hypothesis* own = nullptr;  // null if not ranked at all
};
SniffOutcome JudgeSniff(const SniffReport& report, ArrayFormat format, ByteOrder order);

// Bytes from a fixed pseudo-random sequence.
std::vector<unsigned char> RandomBytes(std::size_t count);

}  // namespace kelvarin::testing
