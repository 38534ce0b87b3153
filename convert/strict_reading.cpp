// Checks whether the lenient reading of an input text took the whole text.
#include "strict_reading.h"

#include <cctype>

namespace {

std::size_t SkipSpace(const std::string& text, std::size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

StrictCheck StoppedAt(std::size_t offset, std::string reason) {
  return {false, offset + 1, std::move(reason)};
}

StrictCheck CheckRest(const std::string& text, std::size_t at, const char* what) {
  const std::size_t rest = SkipSpace(text, at);
  if (rest < text.size()) return StoppedAt(rest, std::string("unexpected text after ") + what);
  return {};
}

}  // namespace

StrictCheck CheckWholeReading(const FormState& form, const InputReading& reading) {
  const std::string& text = form.m_strInput;
  if (form.m_nInputType == kInputDecimal) {
    if (!reading.number.read) return StoppedAt(SkipSpace(text, 0), "expected a decimal number");
    return CheckRest(text, reading.number.span.end, "the number");
  }
  const int groups = InputWordCount(form);
  if (reading.groups.count < groups) {
    return StoppedAt(SkipSpace(text, reading.groups.end),
                     "expected hexadecimal group " + std::to_string(reading.groups.count + 1) +
                         " of " + std::to_string(groups));
  }
  return CheckRest(text, reading.groups.end, "the last group");
}
