// The streaming loop: an input of any length read a chunk at a time, its elements converted and
// its other bytes copied as a record layout says, and written in bounded memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <kelvarin/byte_stream.h>
#include <kelvarin/recode.h>
#include <kelvarin/record_layout.h>

namespace kelvarin {

// Told after every read the bytes read so far and, where it is known, the size of the input.
using ProgressCallback =
    std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)>;

enum class StreamOutcome : std::uint8_t {
  kDone,
  kReadFailed,        // in.Error() says why
  kWriteFailed,       // out.Error() says why
  kPartialElement,    // the input ends inside an element of a conversion step
  kIncompleteRecord,  // the input ends inside the head or a record, between elements
  kCountRefused,      // the layout's counter refused a header
  kInvalidLayout,     // LayoutProblem says why; nothing was read
  kRecodeFailed,      // Recode refused a chunk: `recodeStatus` says why
};

struct StreamEnd {
  StreamOutcome outcome = StreamOutcome::kDone;
  // kPartialElement: where the element begins; kIncompleteRecord: where the record (or the
  // head) begins; kCountRefused: where the header begins.
  std::uint64_t offset = 0;
  // kPartialElement and kIncompleteRecord: the bytes from `offset` to the end of the input.
  std::uint64_t trailingBytes = 0;
  std::uint64_t elements = 0;  // converted and handed to the output
  RecodeStatus recodeStatus = RecodeStatus::kDone;
};

// Runs `layout` over `in` to its end, or to the first failure to read or write: a reader that
// went away wants nothing more. Everything before the end is written, but for the bytes of a
// partial element. A chunk is read and converted while the one before is written on a thread of
// its own, so a read may fail after a write failed; the write's failure is the one told. Adds to
// `counts` the converted elements only.
[[nodiscard]] StreamEnd RecodeStream(const RecodeSpec& spec, const RecordLayout& layout,
                                     ByteSource& in, ByteSink& out, RecodeCounts& counts,
                                     const ProgressCallback& progress = {});

// The same with no counts, for a caller that asks for no summary: Recode's faster way.
[[nodiscard]] StreamEnd RecodeStream(const RecodeSpec& spec, const RecordLayout& layout,
                                     ByteSource& in, ByteSink& out,
                                     const ProgressCallback& progress = {});

}  // namespace kelvarin
