// Recode in several threads: the elements cut into one share a thread, the counts of the shares
// added in order.
#include <kelvarin/recode.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "recode_arrays.h"

namespace kelvarin {

namespace {

// Starting and joining a thread costs tens of microseconds: a share converts for longer than that.
constexpr std::size_t kLeastShareBytes = 256 * 1024;
// Shares start on a cache line of the source, so that no two threads write one line of a target
// of the same size.
constexpr std::size_t kShareAlignment = 64;

struct Share {
  std::span<const std::byte> in;
  std::span<std::byte> out;
  RecodeCounts counts;
};

}  // namespace

RecodeStatus Recode(const RecodeSpec& recoding, std::span<const std::byte> in,
                    std::span<std::byte> out, RecodeCounts& counts, unsigned threads) {
  const RecodeStatus status = recode::CheckArrays(recoding, in, out);
  if (status != RecodeStatus::kDone) return status;
  const std::size_t fromSize = ElementSize(recoding.from);
  const std::size_t toSize = ElementSize(recoding.to);
  const std::size_t elements = in.size() / fromSize;
  const std::size_t shares =
      std::clamp<std::size_t>(in.size() / kLeastShareBytes, 1, std::max(threads, 1u));
  if (shares == 1) return Recode(recoding, in, out, counts);

  const std::size_t step = kShareAlignment / fromSize;
  const std::size_t each = (elements / shares + step - 1) / step * step;
  std::vector<Share> parts;
  for (std::size_t first = 0; first < elements; first += each) {
    const std::size_t n = std::min(each, elements - first);
    parts.push_back({in.subspan(first * fromSize, n * fromSize),
                     out.subspan(first * toSize, n * toSize), RecodeCounts{}});
  }
  // Each share is a whole number of elements of arrays that passed the checks.
  const auto run = [&recoding](Share& share) {
    (void)Recode(recoding, share.in, share.out, share.counts);
  };
  std::vector<std::thread> started;
  started.reserve(parts.size());  // no reallocation, which could throw with threads running
  std::size_t next = 1;
  try {
    for (; next < parts.size(); ++next) started.emplace_back(run, std::ref(parts[next]));
  } catch (const std::system_error&) {
    // No more threads to be had: the calling thread converts the shares left.
  }
  run(parts[0]);
  for (std::size_t i = next; i < parts.size(); ++i) run(parts[i]);
  for (std::thread& thread : started) thread.join();
  for (const Share& share : parts) counts += share.counts;
  return RecodeStatus::kDone;
}

}  // namespace kelvarin
