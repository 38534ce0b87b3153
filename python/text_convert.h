// convert() and explain() of the Python module: one text through the conversion command, the
// results (and the explanation) as kelvarin-cli --json writes them.
#pragma once

#include <string>

#include <pybind11/pybind11.h>

namespace kelvarin::python {

struct TextArguments {
  std::string text;
  std::string input = "decimal";
  int bits = 64;
  std::string order = "register";
  bool strict = false;
};

// The five results keyed as the JSON's; {} for an empty text, as the command writes.
pybind11::dict ConvertText(const TextArguments& arguments);
// The same record with the explanation's "read", "working" and "explain".
pybind11::dict ExplainText(const TextArguments& arguments);

}  // namespace kelvarin::python
