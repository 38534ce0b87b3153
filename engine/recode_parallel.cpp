// Recode in several threads: the elements cut into pieces that the threads take in turn, each
// thread's counts added at the end.
#include <kelvarin/recode.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "recode_arrays.h"

namespace kelvarin {

namespace {

// Starting and joining a thread costs tens of microseconds: a thread converts for longer than that.
constexpr std::size_t kLeastShareBytes = 256 * 1024;
// Pieces much smaller than a thread's share, taken one after another by whichever thread is free:
// a thread that the machine's other work holds up leaves its pieces to the others rather than
// making them wait for it.
constexpr std::size_t kPieceBytes = 1024 * 1024;
// Pieces start on a cache line of the source, so that no two threads write one line of a target
// of the same size.
constexpr std::size_t kPieceAlignment = 64;

}  // namespace

RecodeStatus Recode(const RecodeSpec& recoding, std::span<const std::byte> in,
                    std::span<std::byte> out, RecodeCounts& counts, unsigned threads) {
  const RecodeStatus status = recode::CheckArrays(recoding, in, out);
  if (status != RecodeStatus::kDone) return status;
  const std::size_t fromSize = ElementSize(recoding.from);
  const std::size_t toSize = ElementSize(recoding.to);
  const std::size_t elements = in.size() / fromSize;
  const std::size_t workers =
      std::clamp<std::size_t>(in.size() / kLeastShareBytes, 1, std::max(threads, 1u));
  if (workers == 1) return Recode(recoding, in, out, counts);

  const std::size_t step = std::max<std::size_t>(1, kPieceAlignment / fromSize);
  const std::size_t share = (elements / workers + step - 1) / step * step;
  const std::size_t perPiece =
      std::min(share, std::max(step, kPieceBytes / fromSize / step * step));
  const std::size_t pieces = (elements + perPiece - 1) / perPiece;
  std::atomic<std::size_t> next{0};
  std::vector<RecodeCounts> tallies(workers);
  // Each piece is a whole number of elements of arrays that passed the checks.
  const auto work = [&](RecodeCounts& tally) {
    for (std::size_t piece = next++; piece < pieces; piece = next++) {
      const std::size_t first = piece * perPiece;
      const std::size_t n = std::min(perPiece, elements - first);
      (void)Recode(recoding, in.subspan(first * fromSize, n * fromSize),
                   out.subspan(first * toSize, n * toSize), tally);
    }
  };
  std::vector<std::thread> started;
  started.reserve(workers - 1);  // no reallocation, which could throw with threads running
  try {
    for (std::size_t i = 1; i < workers; ++i) started.emplace_back(work, std::ref(tallies[i]));
  } catch (const std::system_error&) {
    // No more threads to be had: those there are, the calling thread among them, take every piece.
  }
  work(tallies[0]);
  for (std::thread& thread : started) thread.join();
  for (const RecodeCounts& tally : tallies) counts += tally;
  return RecodeStatus::kDone;
}

}  // namespace kelvarin
