// IN and OUT of the file commands (recode, segy recode; IN alone for dump and sniff): a file
// each, or standard input and output for "-".
#pragma once

#include <optional>
#include <string>

#include <kelvarin/byte_stream.h>
#include <kelvarin/output_file.h>

namespace kelvarin::cli {

struct FileOperands {
  bool inFile = false;
  bool outFile = false;
  std::string inName;   // in messages: the path, or "standard input"
  std::string outName;  // the path, or "standard output"
  std::optional<ByteReader> in;
  OutputFile output;  // OUT as a file, replaced once the run succeeds
  std::optional<ByteWriter> out;
};

// Opens IN alone: false after saying why.
bool OpenInput(const std::string& in, FileOperands& operands);

// Opens IN, then OUT: false after saying why (IN closed again), and nothing read from IN yet.
bool OpenOperands(const std::string& in, const std::string& out, FileOperands& operands);

}  // namespace kelvarin::cli
