// The native part of the Python package kelvarin: the functions and their documentation.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>

#include "array_recode.h"
#include "file_recode.h"
#include "kelvarin_version.h"
#include "text_convert.h"

namespace py = pybind11;
using namespace py::literals;

namespace {

// Builds the extension module `_kelvarin` by binding Python names, keyword arguments and defaults
// to functions that do the work elsewhere. The four conversion bindings are small lambdas:
// pybind11 turns the Python values into C++ ones, and the lambda packs them into one
// RecodeArguments or TextArguments. Words for formats, orders and rounding pass through unchecked
// and are looked up behind these calls, so a bad one raises ValueError from there. The defaults
// that Python callers get are those written in the bindings, not the ones in the two structs.
constexpr const char* kRecodeDoc = R"(Convert a buffer of whole elements from one format to another.

data: any contiguous buffer (bytes, bytearray, memoryview, numpy array or memmap)
    holding a whole number of elements of from_format, in from_endian order.
from_format, to_format: a name of kelvarin.formats(): "hfp-short", "binary32", ...
rounding: "truncate" (the bits of the conversion command and the dialog) or
    "nearest" (the exact value rounded once, ties to even).
from_endian, to_endian: "big" or "little"; None takes the format's usual order
    (System/360 big-endian, IEEE little-endian).
saturate: write overflows and infinities as the largest finite magnitude of
    their sign.
out: a writable contiguous buffer of at least as many elements of to_format to
    write the results into; it is returned. It must not overlap data unless it is
    the same bytes and both formats have the same size.
threads: convert in this many chunks of whole elements at once; the results and
    counts are those of one thread.
summary: also return the counts, keyed as kelvarin-cli recode --json keys them.

Returns a numpy array: float16/float32/float64 for an IEEE target in native
order, otherwise unsigned integers whose dtype gives the element's size and byte
order (">u4" for hfp-short big-endian); with summary=True a pair
(array, counts). The interpreter's lock is released during the conversion.
Raises ValueError (a word that is no format, order or rounding; data that does
not end with a whole element; an out too small or overlapping) and TypeError
(data or out that is not a suitable buffer), with kelvarin-cli's words.)";

// That out_path may be in_path rests on RecodeFile closing its input before it commits the output;
// keep that order as long as this text promises it.
constexpr const char* kRecodeFileDoc =
    R"(Convert the file in_path into out_path as kelvarin-cli recode does.

from_format, to_format, rounding, from_endian, to_endian and saturate are those
of recode(); the paths are str or os.PathLike. out_path (which may be in_path itself) is
written to a temporary file beside it and put in its place only once the whole
file was converted: a file that does not end with a whole element raises
ValueError and leaves out_path as it was; a file that cannot be read or written
raises OSError. The file is read and converted a chunk at a time, in bounded
memory, with the interpreter's lock released. Returns the counts, keyed as
kelvarin-cli recode --json keys them.)";

constexpr const char* kConvertDoc = R"(Convert one text as the conversion command does.

input: "decimal", "intel" (IEEE patterns) or "non-intel" (System/360 patterns).
bits: 64 or 32, the length of a hexadecimal input.
order: "register" or "memory", the word order of intel patterns in and out.
strict: reject a text that is not one whole number (ValueError "column N: ...").

Returns the five results as kelvarin-cli --json writes them: a dict with
"decimal", "x86_double", "x86_single", "hfp_long" and "hfp_short"; {} for an
empty text.)";

constexpr const char* kExplainDoc = R"(Convert one text and explain the conversion.

The arguments are those of convert(). Returns what kelvarin-cli --json --explain
writes: the five results, and "read" (how the text was read), "working" (the
working value) and "explain" (each result's fields, class, exact value and what
it lost); {} for an empty text.)";

}  // namespace

// The name given to the macro becomes part of the init function's symbol, so it must equal the
// name under which Python imports the built library; renaming one without the other makes the
// import fail.
PYBIND11_MODULE(_kelvarin, module) {
  using namespace kelvarin::python;
  module.doc() = "The native part of kelvarin: array and text conversions.";
  module.attr("__version__") = KELVARIN_VERSION_TEXT;

  // The names listed after the docstring pair with the lambda's parameters by position, so both
  // lists must change together. Everything after `py::kw_only()` must be passed by keyword. None
  // for an endian argument arrives as an empty optional, which SpecOf replaces by the format's
  // usual order.
  module.def(
      "recode",
      [](const py::object& data, const std::string& from, const std::string& to,
         const std::string& rounding, const std::optional<std::string>& fromEndian,
         const std::optional<std::string>& toEndian, bool saturate, const py::object& out,
         int threads, bool summary) {
        // Aggregate initialization follows the field order of RecodeArguments. `from`, `to` and
        // `rounding` are all strings, so swapping two of them would still compile and only show up
        // as wrong words at run time.
        return RecodeBuffer(
            data, {from, to, rounding, fromEndian, toEndian, saturate, out, threads, summary});
      },
      kRecodeDoc, "data"_a, "from_format"_a, "to_format"_a, py::kw_only(),
      "rounding"_a = "truncate", "from_endian"_a = py::none(), "to_endian"_a = py::none(),
      "saturate"_a = false, "out"_a = py::none(), "threads"_a = 1, "summary"_a = false);

  // The path parameters accept str and os.PathLike through pybind11's filesystem caster; without
  // its header this binding would not convert them.
  module.def(
      "recode_file",
      [](const std::filesystem::path& in, const std::filesystem::path& out, const std::string& from,
         const std::string& to, const std::string& rounding,
         const std::optional<std::string>& fromEndian, const std::optional<std::string>& toEndian,
         bool saturate) {
        // A file run has no array to fill and returns the counts in any case, so None, 1 and true
        // only complete the aggregate. The thread count must still be 1 or more, because
        // RecodeFile also goes through SpecOf, which raises ValueError for less.
        return RecodeFile(
            in, out, {from, to, rounding, fromEndian, toEndian, saturate, py::none(), 1, true});
      },
      kRecodeFileDoc, "in_path"_a, "out_path"_a, "from_format"_a, "to_format"_a, py::kw_only(),
      "rounding"_a = "truncate", "from_endian"_a = py::none(), "to_endian"_a = py::none(),
      "saturate"_a = false);

  // `bits` is a number here but is looked up as a word: 16 becomes "16" and raises ValueError if
  // it is not among the names of the input lengths.
  module.def(
      "convert",
      [](const std::string& text, const std::string& input, int bits, const std::string& order,
         bool strict) {
        return ConvertText({text, input, bits, order, strict});
      },
      kConvertDoc, "text"_a, "input"_a = "decimal", "bits"_a = 64, "order"_a = "register",
      "strict"_a = false);

  // Parameters and defaults repeat those of convert(), as the docstring promises; a change to one
  // binding belongs in the other too.
  module.def(
      "explain",
      [](const std::string& text, const std::string& input, int bits, const std::string& order,
         bool strict) {
        return ExplainText({text, input, bits, order, strict});
      },
      kExplainDoc, "text"_a, "input"_a = "decimal", "bits"_a = 64, "order"_a = "register",
      "strict"_a = false);

  module.def("formats", &FormatRows,
             "The registry of formats, one dict a row: name, title, family (\"ieee\" or "
             "\"hfp\"), size in bytes, usual_order (\"little\" or \"big\"), exponent_bits, "
             "fraction_bits, bias and radix.");
  // These keys come from the same table that CountsDict walks, so they match the dictionaries of
  // recode() and recode_file() in name and order.
  module.def("count_keys", &CountKeys,
             "The keys of recode's counts: \"elements\" and every kind of outcome, in the order "
             "of the summary.");
  // For 10 bytes of a 4-byte format the text reports 2 trailing bytes at offset 8. A negative size
  // does not convert to the unsigned parameter and raises TypeError.
  module.def("trailing_words", &TrailingWords,
             "kelvarin-cli's words for a file of `size` bytes that does not end with a whole "
             "element of `from_format`, or \"\" when it does.",
             "name"_a, "size"_a, "from_format"_a);
}
