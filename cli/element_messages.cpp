// Messages of the commands that read files of elements.
#include "element_messages.h"

namespace kelvarin::cli {

// Builds messages whose nouns and verbs agree with their counts. TrailingMessage takes its counted
// nouns from Counted, which uses the singular for 1 alone, so 0 gives "0 whole elements".
std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string TrailingMessage(const std::string& inName, ArrayFormat format, std::uint64_t trailing,
                            std::uint64_t offset, std::uint64_t elements,
                            const std::string& written, const std::string& left) {
  std::string message = inName + ": " + Counted(trailing, "trailing byte", "trailing bytes") +
                        " at offset " + std::to_string(offset) + " (" + FormatName(format) +
                        " elements are " + std::to_string(ElementSize(format)) + " bytes); ";
  if (written.empty()) return message + left + " is left as it was";
  // The pronoun follows the trailing bytes and the verb the elements: 3 bytes after 1 element give
  // "the 1 whole element before them was written to".
  return message + "the " + Counted(elements, "whole element", "whole elements") + " before " +
         (trailing == 1 ? "it" : "them") + (elements == 1 ? " was" : " were") + " written to " +
         written;
}

}  // namespace kelvarin::cli
