// Lines of an input, each without its line end: LF, CR LF or a lone CR.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <kelvarin/byte_stream.h>

namespace kelvarin {

class LineReader {
 public:
  // Lines longer than `maxLineBytes` are not kept (Next says kTooLong), so that an input without
  // line ends takes bounded memory.
  LineReader(ByteSource& in, std::size_t maxLineBytes);

  enum class Line { kLine, kTooLong, kEnd };

  // A last line without a line end still counts as a line. A line longer than the most is
  // kTooLong; its bytes are passed over up to its end. kEnd also after a failure to read
  // (in.Failed()).
  Line Next(std::string& line);

 private:
  bool Fill();

  ByteSource& m_in;
  std::size_t m_maxLineBytes;
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_len = 0;
  bool m_skipLf = false;  // the last line ended with a CR: an LF next belongs to it
};

}  // namespace kelvarin
