// The streaming loop of kelvarin-cli recode: whole elements read, converted and written a chunk
// at a time, in bounded memory, whatever the length of the input.
#include "recode_run.h"

#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "write_behind.h"

namespace kelvarin::cli {

namespace {

// Large enough that a read, a conversion and a write each cost little per byte; a whole number
// of elements of either size.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// The system copies to and from a buffer much more slowly when it does not start on a cache line
// (half as long again for a whole run of 1 GiB on Linux); a page is a whole number of lines.
struct alignas(4096) Page {
  char bytes[4096];
};
static_assert(kChunkBytes % sizeof(Page) == 0);

// Room before the chunk for the bytes of an element not yet whole, so that every read still
// lands on a cache line.
constexpr std::size_t kLead = 64;

std::unique_ptr<Page[]> Pages(std::size_t bytes) {
  return std::make_unique_for_overwrite<Page[]>((bytes + sizeof(Page) - 1) / sizeof(Page));
}

// The buffers of one chunk: read into `chunk`, converted into `output` (or in place, for formats
// of one size) and written from there.
struct Slot {
  Slot(std::size_t inSize, std::size_t outSize)
      : inputPages(Pages(kLead + kChunkBytes)),
        outputPages(inSize == outSize ? nullptr : Pages(kChunkBytes / inSize * outSize)),
        chunk(inputPages[0].bytes + kLead),
        output(outputPages ? outputPages[0].bytes : nullptr) {}

  std::unique_ptr<Page[]> inputPages;
  std::unique_ptr<Page[]> outputPages;
  char* chunk;
  char* output;
};

}  // namespace

RecodeEnd RecodeStream(const RecodeSpec& spec, ByteReader& in, ByteWriter& out, Progress& progress,
                       RecodeCounts& counts) {
  const std::size_t inSize = ElementSize(spec.from);
  const std::size_t outSize = ElementSize(spec.to);
  // One chunk is read and converted while the one before is written from the other slot.
  Slot slots[] = {Slot(inSize, outSize), Slot(inSize, outSize)};
  WriteBehind writer(out);
  RecodeEnd end;
  std::size_t held = 0;  // bytes of an element not yet whole, just before the slot's chunk
  std::uint64_t read = 0;
  for (std::size_t next = 0;; next ^= 1) {
    Slot& slot = slots[next];
    const std::size_t got = in.Read(slot.chunk, kChunkBytes);
    if (got == 0) break;
    read += got;
    progress.Advance(read);
    const char* const input = slot.chunk - held;
    const std::size_t bytes = held + got;
    const std::size_t elements = bytes / inSize;
    const std::size_t whole = elements * inSize;
    char* const result = slot.output ? slot.output : slot.chunk - held;
    // The chunk is whole elements into an output of their size: nothing to refuse.
    (void)Recode(spec, std::as_bytes(std::span<const char>(input, whole)),
                 std::as_writable_bytes(std::span<char>(result, elements * outSize)), counts);
    if (!writer.Wait()) return end;
    writer.Write(std::string_view(result, elements * outSize));
    end.wholeBytes += whole;
    held = bytes - whole;
    // The other slot is free now that its chunk is written.
    std::memcpy(slots[next ^ 1].chunk - held, input + whole, held);
  }
  writer.Wait();  // out.Failed() tells how the last chunk went
  end.trailingBytes = held;
  return end;
}

}  // namespace kelvarin::cli
