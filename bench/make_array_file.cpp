// make-array-file OUT BYTES: a file of System/360 short everyday values, big-endian, for the file
// benchmarks of kelvarin-cli recode (the values of bench::Values::kEveryday).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "array_data.h"

using namespace kelvarin;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make-array-file OUT BYTES\n", stderr);
    return 2;
  }
  const std::size_t total = std::strtoull(argv[2], nullptr, 10) / 4 * 4;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  constexpr std::size_t kChunk = std::size_t{1} << 24;
  const auto chunk = std::make_unique<std::byte[]>(kChunk);
  std::uint64_t seed = 1960;
  for (std::size_t done = 0; done < total; done += kChunk) {
    const std::size_t size = total - done < kChunk ? total - done : kChunk;
    bench::FillArray(chunk.get(), size, ArrayFormat::kHfpShort, bench::Values::kEveryday, seed++);
    if (std::fwrite(chunk.get(), 1, size, out) != size) {
      std::perror(argv[1]);
      return 1;
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
