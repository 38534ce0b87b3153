// The conversion of one text for library users: plain values in, the five results out, with the
// options as typed enumerations. The dialog keeps its form state (form_state.h); this is the same
// conversion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvarin {

enum class TextInput { kDecimal, kIntel, kNonIntel };  // decimal, IEEE or System/360 patterns
enum class PatternBits { k64, k32 };                   // of a hexadecimal input
enum class TextWordOrder { kRegister, kMemory };       // of intel patterns, in and out

struct ConvertOptions {
  TextInput input = TextInput::kDecimal;
  PatternBits bits = PatternBits::k64;
  TextWordOrder order = TextWordOrder::kRegister;
  // Reject a text that is not one whole number as written, instead of reading what can be read
  // and counting the rest as zero.
  bool strict = false;
};

enum class ConvertStatus {
  kConverted,
  kEmpty,     // an empty text: nothing to convert
  kRejected,  // strict: the text is not one whole number (`column` and `reason` say where, why)
};

struct ConvertResults {
  ConvertStatus status = ConvertStatus::kEmpty;
  std::string decimal;     // "%lf": "0.100000"
  std::string x86Double;   // binary64 pattern, 4 words: "3FB9 9999 9999 999A"
  std::string x86Single;   // binary32 pattern, 2 words
  std::string hfpLong;     // System/360 long pattern, 4 words
  std::string hfpShort;    // System/360 short pattern, 2 words
  std::size_t column = 0;  // kRejected: 1-based column of the first character that does not fit
  std::string reason;      // kRejected: what was expected there
};

ConvertResults Convert(std::string_view text, const ConvertOptions& options = {});

}  // namespace kelvarin
