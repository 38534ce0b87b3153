// recode() of the Python module: any buffer of whole elements in, a numpy array out, the
// conversion on as many threads as asked for with the interpreter's lock released.
#pragma once

#include <optional>
#include <string>

#include <pybind11/pybind11.h>

#include <kelvarin/recode.h>

namespace kelvarin::python {

struct RecodeArguments {
  std::string from;
  std::string to;
  std::string rounding;
  std::optional<std::string> fromEndian;
  std::optional<std::string> toEndian;
  bool saturate = false;
  pybind11::object out;  // None: a new array
  int threads = 1;
  bool summary = false;
};

// The conversion the words ask for; ValueError for words that are none, or for an option this
// build does not have.
RecodeSpec SpecOf(const RecodeArguments& arguments);

// The counts keyed as recode's JSON keys them: "elements", then every kind's key.
pybind11::dict CountsDict(const RecodeCounts& counts);

// The results (`out` itself when given), or with `summary` a pair of them and the counts.
pybind11::object RecodeBuffer(const pybind11::object& data, const RecodeArguments& arguments);

// The words of kelvarin-cli recode for `bytes` bytes of `from` that do not end with a whole
// element, or "" when they do: "NAME: 2 trailing bytes at offset 4 (...)".
std::string TrailingWords(const std::string& name, unsigned long long bytes,
                          const std::string& from);

// The registry's rows as dictionaries.
pybind11::list FormatRows();

// The keys of the counts, in the order of the summary: "elements" and every kind's.
pybind11::list CountKeys();

}  // namespace kelvarin::python
