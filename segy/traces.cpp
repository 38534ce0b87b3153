// The traces of a SEG-Y file: how many samples each holds, and a walk over all of them.
#include <algorithm>
#include <vector>

#include <kelvarin/segy.h>
#include "file_fields.h"
#include "hold_back.h"

namespace kelvarin::segy {

namespace {

// Reads up to `size` bytes, fewer only at the end of the input.
std::uint64_t ReadFully(ByteSource& in, char* buffer, std::uint64_t size) {
  std::uint64_t filled = 0;
  while (filled < size) {
    // A read may give fewer bytes than asked for before the end, so only 0 stops the loop. A
    // failed read can give 0 too, which the count returned does not tell apart.
    const std::size_t got = in.Read(buffer + filled, size - filled);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

// Reads and discards, so it needs no seeking and works on a pipe. Skipping 150000 bytes takes
// pieces of 65536, 65536 and 18928; a result below `size` means the input gave out first.
std::uint64_t Skip(ByteSource& in, std::uint64_t size) {
  std::vector<char> scratch(std::size_t{1} << 16);
  std::uint64_t skipped = 0;
  while (skipped < size) {
    const std::uint64_t got =
        ReadFully(in, scratch.data(), std::min<std::uint64_t>(size - skipped, scratch.size()));
    skipped += got;
    if (got == 0) break;
  }
  return skipped;
}

}  // namespace

std::uint64_t TraceSamples(const FileHeader& header, std::span<const std::byte> traceHeader) {
  if (header.fixedLength) return header.samplesPerTrace;
  return Field(traceHeader, kTraceSamplesOffset, 2, header.order);
}

// `bytes` is what was already taken from `in`, and must not reach past `firstTrace`, since the
// distance left to skip is unsigned.
TraceWalk WalkTraces(const FileHeader& header, std::span<const std::byte> bytes, ByteSource& in) {
  TraceWalk walk;
  // Keeps the trailer stanzas out of the walk, which would otherwise take them for another trace
  // header.
  HoldBack traces(in, header.TrailerBytes());
  std::uint64_t at = bytes.size();
  if (Skip(traces, header.firstTrace - at) < header.firstTrace - at) {
    walk.problem = Problem{
        at, "extended textual headers",
        "the file ends before the first trace at byte " + std::to_string(header.firstTrace)};
    return walk;
  }
  at = header.firstTrace;
  std::vector<std::byte> traceHeader(header.TraceHeaderBytes());
  for (;; ++walk.traces) {
    const std::string trace = "trace " + std::to_string(walk.traces + 1);
    const std::uint64_t got =
        ReadFully(traces, reinterpret_cast<char*>(traceHeader.data()), traceHeader.size());
    // No bytes at all is an end between two traces; one to a whole header less a byte is a trace
    // cut short.
    if (got == 0) break;
    if (got < traceHeader.size()) {
      walk.problem = Problem{at, trace,
                             "the file ends " + std::to_string(got) + " bytes into " + "its " +
                                 std::to_string(traceHeader.size()) + " bytes of trace headers"};
      return walk;
    }
    const std::uint64_t samples = TraceSamples(header, traceHeader);
    const std::uint64_t sampleBytes = samples * header.SampleBytes();
    if (Skip(traces, sampleBytes) < sampleBytes) {
      walk.problem =
          Problem{at, trace,
                  std::to_string(samples) + " samples of " + std::to_string(header.SampleBytes()) +
                      " bytes run past the end of the file"};
      return walk;
    }
    // The first trace sets the minimum outright, as a starting 0 would stay lowest. Traces of 500
    // and 300 samples give 300 and 500.
    walk.minSamples = walk.traces == 0 ? samples : std::min(walk.minSamples, samples);
    walk.maxSamples = std::max(walk.maxSamples, samples);
    // With 240 bytes of headers and 1000 samples of 4 bytes, the next trace begins 4240 bytes on.
    at += traceHeader.size() + sampleBytes;
  }
  // A failed read can look like the end, so the counts below are not judged; the error stays with
  // `in`.
  if (in.Failed()) return walk;
  // Fewer bytes held than asked for means none were given out, so no trace was counted.
  if (traces.Held().size() < header.TrailerBytes()) {
    walk.problem = Problem{kTrailers.offset, FieldName(kTrailers),
                           std::to_string(header.trailerStanzas) +
                               " stanzas of 3200 bytes, more than the file holds after its "
                               "traces"};
  } else if (header.statedTraces != 0 && header.statedTraces != walk.traces) {
    // A stated count of 0 is taken as none given and is not compared.
    walk.problem = Problem{kTraceCount.offset, FieldName(kTraceCount),
                           std::to_string(header.statedTraces) + " traces, and the file holds " +
                               std::to_string(walk.traces)};
  }
  return walk;
}

}  // namespace kelvarin::segy
