// The five results of a conversion, in the dialog's order: how each is labelled, keyed, held and
// written.
#pragma once

#include <array>
#include <string>

#include <kelvarin/decimal_text.h>
#include <kelvarin/ext_real.h>
#include <kelvarin/form_state.h>
#include <kelvarin/word_text.h>

namespace kelvarin {

struct ResultForm {
  const char* label;             // for people: "intel 64"
  const char* key;               // for JSON: "x86_double"
  std::string FormState::*text;  // the form member that holds it
  int words;                     // hexadecimal words of the pattern; 0 for the decimal text
};

// Indices into kResultForms.
enum ResultIndex {
  kResultDecimal,
  kResultX86Double,
  kResultX86Single,
  kResultHfpLong,
  kResultHfpShort
};

inline constexpr std::array<ResultForm, 5> kResultForms{{
    {"decimal", "decimal", &FormState::m_strDecimal, 0},
    {"intel 64", "x86_double", &FormState::m_strX86Double, kWords64},
    {"intel 32", "x86_single", &FormState::m_strX86Single, kWords32},
    {"non-intel 64", "hfp_long", &FormState::m_strHfpLong, kWords64},
    {"non-intel 32", "hfp_short", &FormState::m_strHfpShort, kWords32},
}};

// Room for the text of any result.
constexpr int kWidestResult = kDecimalText;

// Writes the text of one result of a loaded working value and the decimal value at out, without
// a terminator; returns its end. The word order applies to the intel results only.
char* PutResult(char* out, ResultIndex index, const CExtReal& value, double decimal, int wordOrder);

// All five in kResultForms order, `separator` between them.
char* PutResults(char* out, char separator, const CExtReal& value, double decimal, int wordOrder);

}  // namespace kelvarin
