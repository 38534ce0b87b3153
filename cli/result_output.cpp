// The three ways kelvarin-cli writes the five result texts.
#include "result_output.h"

#include <array>
#include <utility>

namespace {

struct Field {
  const char* label;
  const char* key;
  std::string FormState::*text;
};

// The dialog's order: decimal, intel 64, intel 32, non-intel 64, non-intel 32.
constexpr std::array<Field, 5> kFields{{
    {"decimal     ", "decimal", &FormState::m_strDecimal},
    {"intel 64    ", "x86_double", &FormState::m_strX86Double},
    {"intel 32    ", "x86_single", &FormState::m_strX86Single},
    {"non-intel 64", "hfp_long", &FormState::m_strHfpLong},
    {"non-intel 32", "hfp_short", &FormState::m_strHfpShort},
}};

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendLabelled(std::string& out, const FormState& form) {
  for (const Field& field : kFields) {
    out += field.label;
    out += "  ";
    out += form.*field.text;
    out += '\n';
  }
}

void AppendTabbed(std::string& out, const FormState& form) {
  for (const Field& field : kFields) {
    if (&field != kFields.data()) out += '\t';
    out += form.*field.text;
  }
}

void AppendJson(std::string& out, const FormState& form) {
  out += '{';
  for (const Field& field : kFields) {
    if (&field != kFields.data()) out += ", ";
    AppendJsonString(out, field.key);
    out += ": ";
    AppendJsonString(out, form.*field.text);
  }
  out += '}';
}
