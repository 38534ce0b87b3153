// IN and OUT of the file commands.
#include "file_operands.h"

#include "messages.h"

namespace kelvarin::cli {

namespace {

// Turns the operands IN and OUT into a reader and a writer, with "-" standing for the process's
// own descriptors. OpenOperands runs OpenInput first, so OUT is not touched when IN cannot be
// opened. On failure the message is already printed and `operands` is only partly filled.
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

}  // namespace

bool OpenInput(const std::string& in, FileOperands& operands) {
  std::string error;
  operands.inFile = in != "-";
  const int inFd = operands.inFile ? OpenForReading(in, error) : kStandardInput;
  if (inFd < 0) {
    Complain(error);
    return false;
  }
  operands.inName = operands.inFile ? in : "standard input";
  operands.in.emplace(inFd, operands.inName);
  return true;
}

bool OpenOperands(const std::string& in, const std::string& out, FileOperands& operands) {
  if (!OpenInput(in, operands)) return false;
  std::string error;
  operands.outFile = out != "-";
  const int outFd = operands.outFile ? operands.output.Open(out, error) : kStandardOutput;
  if (outFd < 0) {
    // OpenInput has succeeded by now, so `in` holds a reader.
    operands.in->Close();
    Complain(error);
    return false;
  }
  operands.outName = operands.outFile ? out : "standard output";
  operands.out.emplace(outFd, operands.outName);
  return true;
}

}  // namespace kelvarin::cli
