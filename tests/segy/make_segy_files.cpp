// Writes the SEG-Y files of the end-to-end tests, and beside each one the samples that a
// conversion must give, by the reference model.
//
// make-segy-files FOLDER: FOLDER/NAME.sgy; FOLDER/NAME.ranges, a line a trace: where its
// samples begin and end; FOLDER/NAME.TO.ROUNDING.expected, a line a sample: the source's and the
// result's patterns in hex and the kinds of what happened to it, and for a System/360 result
// also its binary32 value (to nearest) and the kinds of that reading, for a reader of the output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "recode_elements.h"
#include "reference_recode.h"
#include "segy_writer.h"

using namespace kelvarin;
using kelvarin::testing::SegyDescription;

namespace {

struct Named {
  const char* name;
  SegyDescription description;
};

std::vector<std::vector<std::uint64_t>> Traces(ArrayFormat format,
                                               std::vector<std::size_t> lengths) {
  std::vector<std::vector<std::uint64_t>> traces;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    traces.push_back(kelvarin::testing::EdgeSamples(format, lengths[i], i + 1));
  }
  return traces;
}

std::vector<Named> Files() {
  std::vector<Named> files;
  SegyDescription rev0;
  rev0.revision = 0;
  rev0.formatCode = 1;
  rev0.traces = Traces(ArrayFormat::kHfpShort, {50, 50, 50, 50});
  files.push_back({"rev0-ibm-big", rev0});

  SegyDescription rev1;
  rev1.revision = 1;
  rev1.formatCode = 1;
  rev1.extendedTexts = 1;
  rev1.traces = Traces(ArrayFormat::kHfpShort, {64, 64, 64});
  files.push_back({"rev1-ibm-big-extended", rev1});

  SegyDescription little;
  little.revision = 1;
  little.order = ByteOrder::kLittle;
  little.encoding = segy::TextEncoding::kAscii;
  little.formatCode = 5;
  little.traces = Traces(ArrayFormat::kBinary32, {40, 40});
  files.push_back({"rev1-ieee-little", little});

  SegyDescription variable;
  variable.revision = 1;
  variable.formatCode = 5;
  variable.fixedLength = false;
  variable.extendedTexts = 2;
  variable.variableTexts = true;
  variable.traces = Traces(ArrayFormat::kBinary32, {30, 5, 0, 44});
  files.push_back({"rev1-ieee-variable", variable});

  SegyDescription rev2;
  rev2.revision = 2;
  rev2.order = ByteOrder::kLittle;
  rev2.orderConstant = true;
  rev2.formatCode = 6;
  rev2.extendedTraceHeaders = 1;
  rev2.trailers = 2;
  rev2.stateTraces = true;
  rev2.firstTracePadding = 320;
  rev2.traces = Traces(ArrayFormat::kBinary64, {24, 24, 24});
  files.push_back({"rev2-double-little", rev2});
  return files;
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The kinds in which segyio's own conversion is known to differ from an exact one.
std::string KindsText(const reference::Kinds& k) {
  std::string text;
  const auto add = [&text](bool on, const char* word) {
    if (on) text += std::string(text.empty() ? "" : ",") + word;
  };
  add(k.exact, "exact");
  add(k.rounded, "rounded");
  add(k.overflowed, "overflowed");
  add(k.underflowedToZero, "underflowed_to_zero");
  add(k.underflowedToSubnormal, "underflowed_to_subnormal");
  add(k.characteristicZeroRead, "characteristic_zero_read");
  add(k.unnormalized, "unnormalized");
  add(k.nanAsLargest, "nan_as_largest");
  add(k.nanQuieted, "nan_quieted");
  add(k.zeroSignDropped, "zero_sign_dropped");
  return text.empty() ? "-" : text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make-segy-files FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const Named& file : Files()) {
    const kelvarin::testing::SegyFile made = kelvarin::testing::WriteSegy(file.description);
    WriteBytes(folder / (std::string(file.name) + ".sgy"), made.bytes);
    std::ofstream ranges(folder / (std::string(file.name) + ".ranges"));
    for (const kelvarin::testing::ByteRange& range : made.samples) {
      ranges << range.begin << ' ' << range.end << '\n';
    }
    const ArrayFormat from = *segy::SampleCodeOf(file.description.formatCode)->format;
    for (const int toCode : {1, 5}) {
      const ArrayFormat to = *segy::WrittenFormat(toCode);
      for (const Rounding rounding : {Rounding::kTruncate, Rounding::kNearest}) {
        std::ofstream out(folder / (std::string(file.name) + "." + FormatName(to) + "." +
                                    RoundingName(rounding) + ".expected"));
        for (const auto& trace : file.description.traces) {
          for (const std::uint64_t pattern : trace) {
            const reference::Recoded r = reference::RecodeElement(from, to, rounding, pattern);
            out << ElementHex(from, pattern) << ' ' << ElementHex(to, r.pattern) << ' '
                << KindsText(r.kinds);
            if (to == ArrayFormat::kHfpShort) {
              const reference::Recoded read = reference::RecodeElement(
                  ArrayFormat::kHfpShort, ArrayFormat::kBinary32, Rounding::kNearest, r.pattern);
              out << ' ' << ElementHex(ArrayFormat::kBinary32, read.pattern) << ' '
                  << KindsText(read.kinds);
            }
            out << '\n';
          }
        }
      }
    }
  }
  return 0;
}
