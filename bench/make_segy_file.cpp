// make-segy-file OUT BYTES SAMPLES: a rev 1 SEG-Y file of about BYTES bytes, big-endian, of traces
// of SAMPLES System/360 short everyday values each (those of bench::Values::kEveryday), for the
// benchmarks of kelvarin-cli segy recode.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "array_data.h"

using namespace kelvarin;

namespace {

void PutBig(std::vector<std::byte>& bytes, std::size_t at, std::size_t size, std::uint64_t value) {
  for (std::size_t i = 0; i < size; ++i) {
    bytes[at + i] = static_cast<std::byte>(value >> (8 * (size - 1 - i)) & 0xFF);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make-segy-file OUT BYTES SAMPLES\n", stderr);
    return 2;
  }
  const std::uint64_t total = std::strtoull(argv[2], nullptr, 10);
  const std::size_t samples = std::strtoull(argv[3], nullptr, 10);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || samples == 0 || samples > 0xFFFF) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<std::byte> head(3600, std::byte{0x40});  // a textual header of EBCDIC spaces
  std::fill(head.begin() + 3200, head.end(), std::byte{0});
  PutBig(head, 3216, 2, 2000);     // sample interval
  PutBig(head, 3220, 2, samples);  // samples per trace
  PutBig(head, 3224, 2, 1);        // IBM float
  PutBig(head, 3500, 2, 0x0100);   // rev 1
  PutBig(head, 3502, 2, 1);        // fixed-length traces
  bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
  std::vector<std::byte> trace(240 + 4 * samples);
  const std::uint64_t traces = (total - head.size()) / trace.size();
  for (std::uint64_t t = 0; ok && t < traces; ++t) {
    std::fill(trace.begin(), trace.begin() + 240, std::byte{0});
    PutBig(trace, 0, 4, t + 1);
    PutBig(trace, 114, 2, samples);
    PutBig(trace, 116, 2, 2000);
    bench::FillArray(trace.data() + 240, 4 * samples, ArrayFormat::kHfpShort,
                     bench::Values::kEveryday, t);
    ok = std::fwrite(trace.data(), 1, trace.size(), out) == trace.size();
  }
  if (!ok) std::perror(argv[1]);
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
