// recode_file() of the Python module: one file into another through the stream library, as
// kelvarin-cli recode converts it: OUT replaced only once the whole file was converted.
#pragma once

#include <string>

#include <pybind11/pybind11.h>

#include "array_recode.h"

namespace kelvarin::python {

// The counts; OSError or ValueError with the command's words when the run fails.
pybind11::dict RecodeFile(const std::string& in, const std::string& out,
                          const RecodeArguments& arguments);

}  // namespace kelvarin::python
