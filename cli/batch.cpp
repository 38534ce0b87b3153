// Batch mode: one input text per line of standard input, one result line per input line.
#include "batch.h"

#include <cstring>
#include <memory>
#include <string>

#include "input_conversion.h"

namespace {

constexpr std::size_t kChunk = 1 << 16;

class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in) {}

  // The next line without its LF or CRLF; false at the end of the input. A last line without
  // a line end still counts as a line.
  bool Next(std::string& line) {
    line.clear();
    bool read = false;
    for (;;) {
      if (pos_ == len_ && !Fill()) return read;
      read = true;
      const char* start = buffer_ + pos_;
      const auto* found = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
      if (found == nullptr) {
        line.append(start, len_ - pos_);
        pos_ = len_;
        continue;
      }
      line.append(start, static_cast<std::size_t>(found - start));
      pos_ = static_cast<std::size_t>(found - buffer_) + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
  }

 private:
  bool Fill() {
    len_ = std::fread(buffer_, 1, kChunk, in_);
    pos_ = 0;
    return len_ > 0;
  }

  std::FILE* in_;
  char buffer_[kChunk];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

}  // namespace

int RunBatch(const CliRequest& request, std::FILE* in, std::FILE* out, std::FILE* err) {
  auto reader = std::make_unique<LineReader>(in);
  FormState form = request.form;
  const ResultStyle style = request.json ? ResultStyle::kJson : ResultStyle::kTabbed;
  std::string line;
  std::string output;
  int status = 0;
  for (unsigned long number = 1; reader->Next(line); ++number) {
    form.m_strInput = line;
    const ConvertedInput converted = ConvertInput(request, form, style, output);
    if (converted.outcome == InputOutcome::kRejected) {
      std::fprintf(err, "kelvarin-cli: line %lu, column %zu: %s\n", number, converted.check.column,
                   converted.check.reason.c_str());
      status = 1;
    } else if (converted.outcome == InputOutcome::kEmpty && request.json) {
      output += "{}";  // one output line for each input line
    }
    output += '\n';
    if (output.size() >= kChunk) {
      std::fwrite(output.data(), 1, output.size(), out);
      output.clear();
    }
  }
  std::fwrite(output.data(), 1, output.size(), out);
  std::fflush(out);
  return status;
}
