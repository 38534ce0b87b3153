// The words of the Python module's arguments, checked against the registry's and the options'
// names; a word that is none raises ValueError worded as kelvarin-cli's usage errors.
#pragma once

#include <string>

#include <kelvarin/formats.h>
#include <kelvarin/recode.h>

namespace kelvarin::python {

ArrayFormat FormatWord(const char* argument, const std::string& word);
ByteOrder OrderWord(const char* argument, const std::string& word);
Rounding RoundingWord(const char* argument, const std::string& word);

// The index of `word` among `names` (the options' words, in index order).
template <typename Names>
int WordIndex(const char* argument, const std::string& word, const Names& names);

// The family as a short word for programs: "ieee", "hfp", "x87", "vax".
const char* FamilyKey(FormatFamily family);

// "ARGUMENT: WORD not in {a,b,c}", as the command line's checks say it.
[[noreturn]] void NotAmong(const char* argument, const std::string& word, const char* const* names,
                           std::size_t count);

template <typename Names>
int WordIndex(const char* argument, const std::string& word, const Names& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (word == names[i]) return static_cast<int>(i);
  }
  NotAmong(argument, word, names.data(), names.size());
}

}  // namespace kelvarin::python
