// The words of the Python module's arguments, checked against the registry's and the options'
// names; a word that is none raises ValueError worded as kelvarin-cli's usage errors.
#include "words.h"

#include <pybind11/pybind11.h>

#include <vector>

namespace kelvarin::python {

void NotAmong(const char* argument, const std::string& word, const char* const* names,
              std::size_t count) {
  std::string among;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) among += ',';
    among += names[i];
  }
  throw pybind11::value_error(std::string(argument) + ": " + word + " not in {" + among + "}");
}

ArrayFormat FormatWord(const char* argument, const std::string& word) {
  if (const auto format = FormatNamed(word)) return *format;
  std::vector<const char*> names;
  for (const Format& format : kFormats) names.push_back(format.name);
  NotAmong(argument, word, names.data(), names.size());
}

ByteOrder OrderWord(const char* argument, const std::string& word) {
  return static_cast<ByteOrder>(WordIndex(argument, word, kByteOrderNames));
}

Rounding RoundingWord(const char* argument, const std::string& word) {
  return static_cast<Rounding>(WordIndex(argument, word, kRoundingNames));
}

const char* FamilyKey(FormatFamily family) {
  switch (family) {
    case FormatFamily::kIeee:
      return "ieee";
    case FormatFamily::kHfp:
      return "hfp";
    case FormatFamily::kX87:
      return "x87";
    case FormatFamily::kVax:
      return "vax";
  }
  return "";
}

}  // namespace kelvarin::python
