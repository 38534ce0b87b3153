// The streaming loop of kelvarin-cli recode: whole elements read, converted and written a chunk
// at a time, in bounded memory, whatever the length of the input.
#pragma once

#include <cstddef>
#include <cstdint>

#include <kelvarin/recode.h>
#include "byte_stream.h"
#include "progress.h"

namespace kelvarin::cli {

struct RecodeEnd {
  std::uint64_t wholeBytes = 0;   // of the elements converted and written
  std::size_t trailingBytes = 0;  // after the last whole element, at the end of the input
};

// Runs to the end of `in`, or to the first failure to read or write (in.Failed(),
// out.Failed()): a reader that went away wants nothing more. A chunk is read and converted while
// the one before is written on a thread of its own, so a read may fail after a write failed;
// the write's failure is the one to tell. Adds to `counts`; tells `progress` the bytes read.
RecodeEnd RecodeStream(const RecodeSpec& spec, ByteReader& in, ByteWriter& out, Progress& progress,
                       RecodeCounts& counts);

}  // namespace kelvarin::cli
