// A SEG-Y file's samples converted between IBM and IEEE floats: the file header written with its
// new format code, the traces streamed through a record layout, the trailer stanzas copied.
#include <string_view>

#include <kelvarin/segy.h>
#include "file_fields.h"
#include "hold_back.h"

namespace kelvarin::segy {

namespace {

// The traces seen so far: how many, and where the last one began in the input after the file
// header's bytes.
struct TracesSeen {
  std::uint64_t count = 0;
  std::uint64_t last = 0;
};

// The traces as a record layout over the input after the file header's `read` bytes. Every
// trace's count comes through the counter, which refuses fixed-length traces of no samples.
RecordLayout TraceLayout(const FileHeader& header, std::uint64_t read, TracesSeen& seen) {
  RecordLayout layout;
  if (header.firstTrace > read) layout.head.push_back(Copy(header.firstTrace - read));
  layout.record = {Copy(header.TraceHeaderBytes()), ConvertCounted()};
  layout.counter = [&header, &seen](std::span<const std::byte> traceHeader,
                                    std::uint64_t offset) -> std::optional<std::uint64_t> {
    ++seen.count;
    seen.last = offset;
    if (header.fixedLength && header.samplesPerTrace == 0) return std::nullopt;
    return TraceSamples(header, traceHeader);
  };
  return layout;
}

// Where the input ended inside the headers or a trace, or a trace came with no samples to hold.
Problem CutShort(const FileHeader& header, const StreamEnd& end, std::uint64_t headBytes,
                 const TracesSeen& seen) {
  const std::uint64_t inputEnd = end.offset + end.trailingBytes;
  if (end.outcome == StreamOutcome::kCountRefused) {
    return {kSamples.offset, FieldName(kSamples),
            "0 samples per trace, in fixed-length traces, and a trace at byte " +
                std::to_string(end.offset)};
  }
  if (end.offset < header.firstTrace) {
    return {kExtendedTexts.offset, FieldName(kExtendedTexts),
            std::to_string(header.extendedTextualHeaders) + " extended textual headers, and " +
                "the file ends before the first trace at byte " +
                std::to_string(header.firstTrace)};
  }
  // A record cut short is told from its start, a partial element from the element's.
  const std::uint64_t last = headBytes + seen.last;
  const std::uint64_t trace = end.outcome == StreamOutcome::kIncompleteRecord ? end.offset : last;
  const std::uint64_t number = seen.count > 0 && trace == last ? seen.count : seen.count + 1;
  return {trace, "trace " + std::to_string(number),
          "the file ends " + std::to_string(inputEnd - trace) + " bytes into it, before the " +
              "end of its " + std::to_string(header.TraceHeaderBytes()) + " bytes of headers " +
              "and its samples of " + std::to_string(header.SampleBytes()) + " bytes"};
}

}  // namespace

RecodeResult RecodeFile(const RecodeRequest& request, ByteSource& in, ByteSink& out,
                        RecodeCounts& counts, const ProgressCallback& progress) {
  RecodeResult result;
  std::vector<std::byte> bytes;
  HeadRead read = ReadFileHeader(in, request.read, bytes);
  if (in.Failed()) {
    result.end.outcome = StreamOutcome::kReadFailed;
    return result;
  }
  if (!read.header) {
    result.problem = std::move(read.problem);
    return result;
  }
  const FileHeader& header = *(result.header = *read.header);
  const SampleCode* code = SampleCodeOf(header.formatCode);
  if (!code->format) {
    result.problem = Problem{kFormat.offset, FieldName(kFormat),
                             std::to_string(code->code) + " (" + code->meaning + ") is not " +
                                 "converted: only 1, 5 and 6 are (--from-format says another)"};
    return result;
  }
  const std::optional<ArrayFormat> to = WrittenFormat(request.toCode);
  if (!to) {
    result.problem = Problem{kFormat.offset, FieldName(kFormat),
                             std::to_string(request.toCode) + " is not written: 1 and 5 are"};
    return result;
  }
  result.spec = {*code->format, header.order,     *to,
                 header.order,  request.rounding, request.saturate};

  SetField(bytes, kFormat.offset, kFormat.bytes, header.order,
           static_cast<std::uint64_t>(request.toCode));
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!out.Write(head)) {
    result.end.outcome = StreamOutcome::kWriteFailed;
    return result;
  }
  const std::uint64_t headBytes = bytes.size();
  HoldBack traces(in, header.TrailerBytes());
  TracesSeen seen;
  const RecordLayout layout = TraceLayout(header, headBytes, seen);
  result.end = RecodeStream(result.spec, layout, traces, out, counts,
                            [&](std::uint64_t done, std::optional<std::uint64_t> total) {
                              if (progress)
                                progress(headBytes + done,
                                         total ? std::optional(*total + headBytes) : total);
                            });
  StreamEnd& end = result.end;
  end.offset += headBytes;
  switch (end.outcome) {
    case StreamOutcome::kIncompleteRecord:
    case StreamOutcome::kPartialElement:
    case StreamOutcome::kCountRefused:
      result.problem = CutShort(header, end, headBytes, seen);
      return result;
    case StreamOutcome::kDone:
      break;
    default:
      return result;
  }
  result.traces = seen.count;
  if (traces.Held().size() < header.TrailerBytes()) {
    result.problem = Problem{kTrailers.offset, FieldName(kTrailers),
                             std::to_string(header.trailerStanzas) +
                                 " stanzas of 3200 bytes, more than the file holds after its "
                                 "traces"};
    return result;
  }
  if (header.statedTraces != 0 && header.statedTraces != result.traces) {
    result.problem = Problem{kTraceCount.offset, FieldName(kTraceCount),
                             std::to_string(header.statedTraces) + " traces, and the file " +
                                 "holds " + std::to_string(result.traces)};
    return result;
  }
  if (!out.Write(traces.Held())) end.outcome = StreamOutcome::kWriteFailed;
  return result;
}

}  // namespace kelvarin::segy
