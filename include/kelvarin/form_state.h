// The conversion form state: the input text, its three options and the five result texts.
#pragma once

#include <array>
#include <string>

namespace kelvarin {

// Values of the three option members: the indices of the dialog's radio buttons.
enum InputType { kInputDecimal = 0, kInputIntel = 1, kInputNonIntel = 2 };
enum InputBits { kBits64 = 0, kBits32 = 1 };
enum WordOrder { kOrderRegister = 0, kOrderMemory = 1 };

// The words for the option values, in index order, as the command line and the explanations
// name them.
inline constexpr std::array<const char*, 3> kInputTypeNames{"decimal", "intel", "non-intel"};
inline constexpr std::array<const char*, 2> kInputBitsNames{"64", "32"};
inline constexpr std::array<const char*, 2> kWordOrderNames{"register", "memory"};

// Members in the order in which the dialog declares and exchanges them.
struct FormState {
  int m_nInputType = kInputDecimal;
  std::string m_strInput;
  std::string m_strX86Single;  // binary32 pattern, 2 words
  std::string m_strX86Double;  // binary64 pattern, 4 words
  std::string m_strHfpShort;   // System/360 short pattern, 2 words
  std::string m_strHfpLong;    // System/360 long pattern, 4 words
  std::string m_strDecimal;    // "%lf" text
  int m_nWordOrder = kOrderRegister;
  int m_nInputBits = kBits64;
};

}  // namespace kelvarin
