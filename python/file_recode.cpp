// recode_file() of the Python module: one file into another through the stream library, as
// kelvarin-cli recode converts it: OUT replaced only once the whole file was converted.
#include "file_recode.h"

#include <kelvarin/byte_stream.h>
#include <kelvarin/output_file.h>
#include <kelvarin/recode_stream.h>
#include <kelvarin/record_layout.h>

namespace py = pybind11;

namespace kelvarin::python {

namespace {

[[noreturn]] void RaiseOsError(const std::string& words) {
  PyErr_SetString(PyExc_OSError, words.c_str());
  throw py::error_already_set();
}

}  // namespace

py::dict RecodeFile(const std::string& inPath, const std::string& outPath,
                    const RecodeArguments& arguments) {
  const RecodeSpec spec = SpecOf(arguments);
  std::string error;
  const int inFd = OpenForReading(inPath, error);
  if (inFd < 0) RaiseOsError(error);
  ByteReader in(inFd, inPath);
  OutputFile file;
  const int outFd = file.Open(outPath, error);
  if (outFd < 0) {
    in.Close();
    RaiseOsError(error);
  }
  ByteWriter out(outFd, outPath);

  RecodeCounts counts;
  StreamEnd end;
  bool committed = false;
  {
    const py::gil_scoped_release unlocked;
    end = RecodeStream(spec, WholeInput(), in, out, counts);
    // IN may be OUT itself, which Windows replaces only once no one has it open.
    in.Close();
    if (end.outcome == StreamOutcome::kDone) committed = file.Commit(out, error);
  }
  switch (end.outcome) {
    case StreamOutcome::kWriteFailed:
      RaiseOsError(out.Error());
    case StreamOutcome::kReadFailed:
      RaiseOsError(in.Error());
    case StreamOutcome::kPartialElement:
      throw py::value_error(
          TrailingWords(inPath, end.offset + end.trailingBytes, FormatName(spec.from)) + "; " +
          (file.Replaces() ? outPath + " is left as it was"
                           : "the whole elements before were written to " + outPath));
    case StreamOutcome::kRecodeFailed:
      throw py::value_error(inPath + ": " + StatusText(end.recodeStatus));
    case StreamOutcome::kIncompleteRecord:  // not in a whole input of elements
    case StreamOutcome::kCountRefused:
    case StreamOutcome::kInvalidLayout:
      throw py::value_error(inPath + ": the records do not fit the layout");
    case StreamOutcome::kDone:
      break;
  }
  if (!committed) RaiseOsError(error);
  return CountsDict(counts);
}

}  // namespace kelvarin::python
