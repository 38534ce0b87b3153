// Batch mode: one input text per line of standard input, one result line per input line (one
// block with --explain in text).
#include "batch.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <kelvarin/conversion.h>
#include <kelvarin/line_reader.h>

#include "input_conversion.h"
#include "messages.h"

namespace kelvarin::cli {

namespace {

// Output is written in pieces of about this size.
constexpr std::size_t kChunk = 1 << 16;

std::string LineMessage(unsigned long number, const std::string& message) {
  return "line " + std::to_string(number) + ", " + message;
}

std::string TooLong() {
  return "longer than " + std::to_string(kMaxLineBytes) + " bytes";
}

void ComplainTooLong(unsigned long number) {
  Complain("line " + std::to_string(number) + ": " + TooLong() + "; not converted");
}

// The lines' records are the five results alone (PlainResults): each is written straight into
// the output's buffer, with no text of a form in between.
int RunPlainBatch(const CliRequest& request, ByteSource& in, ByteSink& out) {
  LineReader reader(in, kMaxLineBytes);
  FormState form = request.form;
  CExtReal value;
  double decimal = 0;
  // Room for a chunk, one record and its line end: the chunk is written once it is full.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk + WidestTabbed() + 1);
  char* const start = buffer.get();
  char* at = start;
  const auto pending = [&] {
    return std::string_view(start, static_cast<std::size_t>(at - start));
  };
  int status = 0;
  try {
    unsigned long number = 0;
    for (LineReader::Line got; (got = reader.Next(form.m_strInput)) != LineReader::Line::kEnd;) {
      ++number;
      if (got == LineReader::Line::kTooLong) {
        ComplainTooLong(number);
        status = 1;
      } else if (LoadInput(form, value, decimal)) {
        at = PutTabbedResults(at, value, decimal, form.m_nWordOrder);
      }
      *at++ = '\n';
      if (static_cast<std::size_t>(at - start) >= kChunk) {
        if (!out.Write(pending())) return 1;  // a reader that went away wants nothing more
        at = start;
      }
    }
  } catch (const std::bad_alloc&) {
    out.Write(pending());  // what was converted before is kept
    Complain("out of memory");
    return 1;
  }
  if (!out.Write(pending())) return 1;
  if (in.Failed()) {
    Complain(in.Error());
    status = 1;
  }
  return status;
}

}  // namespace

int RunBatch(const CliRequest& request, ByteSource& in, ByteSink& out) {
  if (PlainResults(request)) return RunPlainBatch(request, in, out);
  LineReader reader(in, kMaxLineBytes);
  FormState form = request.form;
  const ResultStyle style = request.json ? ResultStyle::kJson : ResultStyle::kTabbed;
  // An explanation in text takes many lines: each input line gets a block of its own, which
  // names the line and ends with a blank line.
  const bool blocks = request.explain && !request.json;
  std::string output;
  int status = 0;
  try {
    unsigned long number = 0;
    for (LineReader::Line got; (got = reader.Next(form.m_strInput)) != LineReader::Line::kEnd;) {
      ++number;
      if (blocks) output += "line " + std::to_string(number) + "\n";
      const std::size_t start = output.size();
      if (got == LineReader::Line::kTooLong) {
        ComplainTooLong(number);
        if (request.json) AppendErrorRecord(output, "line " + TooLong(), number, 0);
        status = 1;
      } else {
        const ConvertedInput converted = ConvertInput(request, form, style, output);
        if (converted.outcome == InputOutcome::kRejected) {
          Complain(LineMessage(number, "column " + std::to_string(converted.check.column) + ": " +
                                           converted.check.reason));
          if (request.json) {
            AppendErrorRecord(output, converted.check.reason, number, converted.check.column);
          }
          status = 1;
        } else if (converted.outcome == InputOutcome::kEmpty && request.json) {
          AppendEmptyRecord(output);  // one output line for each input line
        }
      }
      if (!blocks || output.size() > start) output += '\n';
      if (blocks) output += '\n';  // the blank line that ends the block
      if (output.size() >= kChunk) {
        if (!out.Write(output)) return 1;  // a reader that went away wants nothing more
        output.clear();
      }
    }
  } catch (const std::bad_alloc&) {
    out.Write(output);  // what was converted before is kept
    Complain("out of memory");
    return 1;
  }
  if (!out.Write(output)) return 1;
  if (in.Failed()) {
    Complain(in.Error());
    status = 1;
  }
  return status;
}

}  // namespace kelvarin::cli
