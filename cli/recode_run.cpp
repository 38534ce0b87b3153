// The streaming loop of kelvarin-cli recode: whole elements read, converted and written a chunk
// at a time, in bounded memory, whatever the length of the input.
#include "recode_run.h"

#include <cstring>
#include <memory>
#include <span>
#include <string_view>

namespace {

// Large enough that a read, a conversion and a write each cost little per byte; a whole number
// of elements of either size.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

}  // namespace

RecodeEnd RecodeStream(const RecodeSpec& spec, ByteReader& in, ByteWriter& out, Progress& progress,
                       RecodeCounts& counts) {
  const std::size_t inSize = ElementSize(spec.from);
  const std::size_t outSize = ElementSize(spec.to);
  const auto input = std::make_unique_for_overwrite<char[]>(kChunkBytes);
  // Formats of one size are converted in place.
  const auto output = inSize == outSize
                          ? nullptr
                          : std::make_unique_for_overwrite<char[]>(kChunkBytes / inSize * outSize);
  char* const result = output ? output.get() : input.get();
  RecodeEnd end;
  std::size_t held = 0;  // bytes of an element not yet whole, at the start of `input`
  std::uint64_t read = 0;
  for (;;) {
    const std::size_t got = in.Read(input.get() + held, kChunkBytes - held);
    if (got == 0) break;
    read += got;
    progress.Advance(read);
    const std::size_t bytes = held + got;
    const std::size_t elements = bytes / inSize;
    const std::size_t whole = elements * inSize;
    Recode(spec, std::as_bytes(std::span<const char>(input.get(), whole)),
           std::as_writable_bytes(std::span<char>(result, elements * outSize)), counts);
    if (!out.Write(std::string_view(result, elements * outSize))) return end;
    end.wholeBytes += whole;
    held = bytes - whole;
    std::memmove(input.get(), input.get() + whole, held);
  }
  end.trailingBytes = held;
  return end;
}
