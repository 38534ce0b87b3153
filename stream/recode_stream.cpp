// The streaming loop: an input of any length read a chunk at a time, its elements converted and
// its other bytes copied as a record layout says, and written in bounded memory.
#include <kelvarin/recode_stream.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

namespace kelvarin {

namespace {

// Small enough that a chunk stays in the processor's second-level cache from the system's copy
// in, through the conversion, to its copy out (1 MiB chunks made the system's copies a third
// slower); as large as the reads and writes of cat. A whole number of elements of either size.
constexpr std::size_t kChunkBytes = std::size_t{128} << 10;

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

// The buffers of a chunk: read into `chunk`, converted into `output` (or in place, for formats
// of one size, where copied bytes stay where they are) and written from there.
struct Slot {
  Slot(std::size_t inSize, std::size_t outSize)
      : inputPages(Pages(kLead + kChunkBytes)),
        // Copied bytes keep their number, converted ones change it by outSize / inSize.
        outputPages(inSize == outSize
                        ? nullptr
                        : Pages((kLead + kChunkBytes) / inSize * std::max(inSize, outSize))),
        chunk(inputPages[0].bytes + kLead),
        output(outputPages ? outputPages[0].bytes : nullptr) {}

  std::unique_ptr<Page[]> inputPages;
  std::unique_ptr<Page[]> outputPages;
  char* chunk;
  char* output;
};

// Where the input stands in the layout: the step under way and what is left of it.
class LayoutWalk {
 public:
  explicit LayoutWalk(const RecordLayout& layout)
      : m_layout(layout), m_inRecord(layout.head.empty()) {}

  // Enters the first step with something to do; false when a counter refused its header.
  bool Start() { return Settle(); }

  const LayoutStep& Step() const { return Steps()[m_index]; }
  bool Rest() const { return m_remaining == LayoutStep::kRest; }
  // How many of the step's bytes or elements may be taken of `available`.
  std::uint64_t Take(std::uint64_t available) const { return std::min(m_remaining, available); }

  // `taken` bytes or elements of the step are through, `bytes` of the input; `bytes` at `at` are
  // the copy step's own. Moves on once the step is through; false when a counter refused.
  bool Took(std::uint64_t taken, std::uint64_t bytes, const char* at) {
    if (m_keepHeader) {
      const auto* from = reinterpret_cast<const std::byte*>(at);
      m_header.insert(m_header.end(), from, from + bytes);
    }
    m_offset += bytes;
    if (Rest()) return true;
    m_remaining -= taken;
    if (m_remaining > 0) return true;
    ++m_index;
    return Settle();
  }

  std::uint64_t Offset() const { return m_offset; }
  std::uint64_t RecordStart() const { return m_recordStart; }
  std::uint64_t HeaderStart() const { return m_headerStart; }
  // The input may end here: where a record would begin, or in a step that takes the rest.
  bool MayEnd() const { return Rest() || (m_inRecord && m_offset == m_recordStart); }

 private:
  const std::vector<LayoutStep>& Steps() const {
    return m_inRecord ? m_layout.record : m_layout.head;
  }

  // Moves past the steps with nothing to do, from the head's end to a new record, asking the
  // counter for each counted step on the way.
  bool Settle() {
    for (;;) {
      if (m_index == Steps().size()) {
        m_inRecord = true;
        m_index = 0;
        m_recordStart = m_offset;
        continue;
      }
      const std::vector<LayoutStep>& steps = Steps();
      const LayoutStep& step = steps[m_index];
      if (step.counted) {
        const std::optional<std::uint64_t> count = m_layout.counter(m_header, m_headerStart);
        if (!count) return false;
        m_remaining = *count;
      } else {
        m_remaining = step.count;
      }
      m_keepHeader = step.action == LayoutStep::Action::kCopy && m_index + 1 < steps.size() &&
                     steps[m_index + 1].counted;
      if (m_keepHeader) {
        m_header.clear();
        m_headerStart = m_offset;
      }
      if (m_remaining > 0) return true;
      ++m_index;
    }
  }

  const RecordLayout& m_layout;
  bool m_inRecord;
  std::size_t m_index = 0;
  std::uint64_t m_remaining = 0;  // bytes or elements; kRest: to the end of the input
  std::uint64_t m_offset = 0;     // of the next byte of the input
  std::uint64_t m_recordStart = 0;
  bool m_keepHeader = false;  // the step's bytes are the header of a counted step next
  std::vector<std::byte> m_header;
  std::uint64_t m_headerStart = 0;
};

// What became of one chunk: how far it went, what it wrote and whether to go on.
struct ChunkEnd {
  std::size_t consumed = 0;  // bytes of the chunk through; the rest are an element not yet whole
  std::size_t written = 0;   // bytes of output
  StreamOutcome outcome = StreamOutcome::kDone;
};

class Recoder {
 public:
  // No counts when `counts` is null.
  Recoder(const RecodeSpec& spec, LayoutWalk& walk, RecodeCounts* counts, StreamEnd& end)
      : m_spec(spec),
        m_inSize(ElementSize(spec.from)),
        m_outSize(ElementSize(spec.to)),
        m_walk(walk),
        m_counts(counts),
        m_end(end) {}

  // Converts and copies the `size` bytes at `input` into `output` (into `input` itself when
  // `output` is null).
  ChunkEnd Run(char* input, std::size_t size, char* output) {
    ChunkEnd chunk;
    char* const start = output ? output : input;
    char* put = start;
    std::size_t& pos = chunk.consumed;
    while (pos < size) {
      const std::size_t left = size - pos;
      char* const at = input + pos;
      if (m_walk.Step().action == LayoutStep::Action::kCopy) {
        const auto bytes = static_cast<std::size_t>(m_walk.Take(left));
        if (output) std::memcpy(put, at, bytes);
        put += bytes;
        pos += bytes;
        if (!m_walk.Took(bytes, bytes, at)) return Refused(chunk, put, start);
        continue;
      }
      const auto elements = static_cast<std::size_t>(m_walk.Take(left / m_inSize));
      if (elements > 0) {
        const std::size_t bytes = elements * m_inSize;
        const auto from = std::as_bytes(std::span<const char>(at, bytes));
        const auto to = std::as_writable_bytes(std::span<char>(put, elements * m_outSize));
        const RecodeStatus status =
            m_counts != nullptr ? Recode(m_spec, from, to, *m_counts) : Recode(m_spec, from, to);
        if (status != RecodeStatus::kDone) {
          m_end.recodeStatus = status;
          chunk.outcome = StreamOutcome::kRecodeFailed;
          return chunk;
        }
        m_end.elements += elements;
        put += elements * m_outSize;
        pos += bytes;
        if (!m_walk.Took(elements, bytes, at)) return Refused(chunk, put, start);
      }
      // Less than an element is left: it waits for the next chunk.
      if (m_walk.Step().action == LayoutStep::Action::kConvert && size - pos < m_inSize) break;
    }
    chunk.written = static_cast<std::size_t>(put - start);
    return chunk;
  }

 private:
  ChunkEnd Refused(ChunkEnd chunk, const char* put, const char* start) {
    chunk.written = static_cast<std::size_t>(put - start);
    chunk.outcome = StreamOutcome::kCountRefused;
    m_end.offset = m_walk.HeaderStart();
    return chunk;
  }

  const RecodeSpec& m_spec;
  const std::size_t m_inSize;
  const std::size_t m_outSize;
  LayoutWalk& m_walk;
  RecodeCounts* m_counts;
  StreamEnd& m_end;
};

// No counts when `counts` is null.
StreamEnd RecodeLayout(const RecodeSpec& spec, const RecordLayout& layout, ByteSource& in,
                       ByteSink& out, RecodeCounts* counts, const ProgressCallback& progress) {
  StreamEnd end;
  if (LayoutProblem(layout)) {
    end.outcome = StreamOutcome::kInvalidLayout;
    return end;
  }
  LayoutWalk walk(layout);
  if (!walk.Start()) {
    end.outcome = StreamOutcome::kCountRefused;
    end.offset = walk.HeaderStart();
    return end;
  }
  // One chunk read, converted and written in turn: a thread that wrote the chunk before while
  // the next was read took longer, the system's copies then running on two processors' caches.
  Slot slot(ElementSize(spec.from), ElementSize(spec.to));
  Recoder recoder(spec, walk, counts, end);
  const std::optional<std::uint64_t> total = progress ? in.Size() : std::nullopt;
  std::size_t held = 0;  // bytes of an element not yet whole, just before the chunk
  std::uint64_t read = 0;
  for (;;) {
    const std::size_t got = in.Read(slot.chunk, kChunkBytes);
    if (got == 0) break;
    read += got;
    if (progress) progress(read, total);
    char* const input = slot.chunk - held;
    const std::size_t bytes = held + got;
    const ChunkEnd chunk = recoder.Run(input, bytes, slot.output);
    if (chunk.outcome == StreamOutcome::kRecodeFailed) {
      end.outcome = chunk.outcome;
      return end;
    }
    if (!out.Write(std::string_view(slot.output ? slot.output : input, chunk.written))) {
      end.outcome = StreamOutcome::kWriteFailed;
      return end;
    }
    if (chunk.outcome != StreamOutcome::kDone) {
      end.outcome = chunk.outcome;
      return end;
    }
    held = bytes - chunk.consumed;
    std::memmove(slot.chunk - held, input + chunk.consumed, held);
  }
  if (in.Failed()) {
    end.outcome = StreamOutcome::kReadFailed;
  } else if (held > 0) {
    end.outcome = StreamOutcome::kPartialElement;
    end.offset = walk.Offset();
    end.trailingBytes = held;
  } else if (!walk.MayEnd()) {
    end.outcome = StreamOutcome::kIncompleteRecord;
    end.offset = walk.RecordStart();
    end.trailingBytes = walk.Offset() - walk.RecordStart();
  }
  return end;
}

}  // namespace

StreamEnd RecodeStream(const RecodeSpec& spec, const RecordLayout& layout, ByteSource& in,
                       ByteSink& out, RecodeCounts& counts, const ProgressCallback& progress) {
  return RecodeLayout(spec, layout, in, out, &counts, progress);
}

StreamEnd RecodeStream(const RecodeSpec& spec, const RecordLayout& layout, ByteSource& in,
                       ByteSink& out, const ProgressCallback& progress) {
  return RecodeLayout(spec, layout, in, out, nullptr, progress);
}

}  // namespace kelvarin
