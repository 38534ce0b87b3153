// Checks whether the lenient reading of an input text takes the whole text.
#include "strict_reading.h"

#include <cctype>
#include <cstdio>

#include "string_printf.h"
#include "word_text.h"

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
  if (rest < text.size()) return StoppedAt(rest, StringPrintf("unexpected text after %s", what));
  return {};
}

// The same conversion as the full scan, one group at a time, so the stopping place is known.
StrictCheck CheckGroups(const std::string& text, int groups) {
  std::size_t at = 0;
  for (int read = 0; read < groups; ++read) {
    unsigned short word = 0;
    int used = 0;
    if (std::sscanf(text.c_str() + at, "%04hX%n", &word, &used) != 1) {
      return StoppedAt(SkipSpace(text, at),
                       StringPrintf("expected hexadecimal group %d of %d", read + 1, groups));
    }
    at += static_cast<std::size_t>(used);
  }
  return CheckRest(text, at, "the last group");
}

StrictCheck CheckDecimal(const std::string& text) {
  double value = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%lf%n", &value, &used) != 1) {
    return StoppedAt(SkipSpace(text, 0), "expected a decimal number");
  }
  return CheckRest(text, static_cast<std::size_t>(used), "the number");
}

}  // namespace

StrictCheck CheckWholeReading(const FormState& form) {
  if (form.m_nInputType == kInputDecimal) return CheckDecimal(form.m_strInput);
  return CheckGroups(form.m_strInput, form.m_nInputBits == kBits32 ? kWords32 : kWords64);
}
