// Fuzz target of the conversion command: options and input text from the fuzzer's bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <kelvarin/conversion.h>
#include <kelvarin/decimal_text.h>
#include <kelvarin/ext_real.h>
#include <kelvarin/form_state.h>
#include "form_of.h"

using namespace kelvarin;

namespace {

const char kUntouched[] = "untouched";

[[noreturn]] void Fail(const FormState& form, const char* what, const std::string& detail) {
  std::fprintf(stderr,
               "conversion fuzz: %s\n  input type %d, bits %d, order %d, input \"%s\"\n"
               "  decimal \"%s\"\n  x86 double \"%s\"\n  x86 single \"%s\"\n"
               "  hfp long \"%s\"\n  hfp short \"%s\"\n  %s\n",
               what, form.m_nInputType, form.m_nInputBits, form.m_nWordOrder,
               form.m_strInput.c_str(), form.m_strDecimal.c_str(), form.m_strX86Double.c_str(),
               form.m_strX86Single.c_str(), form.m_strHfpLong.c_str(), form.m_strHfpShort.c_str(),
               detail.c_str());
  std::abort();
}

bool IsUpperHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// "XXXX XXXX XXXX XXXX" or "XXXX XXXX": upper-case digits, single blanks.
bool WellFormedWords(const std::string& text, std::size_t words) {
  if (text.size() != 5 * words - 1) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % 5 == 4 ? text[i] != ' ' : !IsUpperHex(text[i])) return false;
  }
  return true;
}

// "%lf" of a finite value: a sign of minus only, integer digits, a point and six decimals.
bool WellFormedFixed(const std::string& text) {
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits || i + 7 != text.size() || text[i] != '.') return false;
  for (++i; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// A form whose results show whether a conversion wrote them.
FormState Form(int inputType, int bits, int order, const std::string& input) {
  FormState form = FormOf(inputType, bits, order, input);
  form.m_strDecimal = form.m_strX86Double = form.m_strX86Single = form.m_strHfpLong =
      form.m_strHfpShort = kUntouched;
  return form;
}

void CheckDecimal(const FormState& form, double decimal) {
  const std::string& text = form.m_strDecimal;
  if (std::isnan(decimal)) {
    if (text != (std::signbit(decimal) ? "-nan" : "nan")) Fail(form, "NaN spelled otherwise", "");
    return;
  }
  if (std::isinf(decimal)) {
    if (text != (decimal < 0 ? "-inf" : "inf")) Fail(form, "infinity spelled otherwise", "");
    return;
  }
  if (!WellFormedFixed(text)) Fail(form, "decimal result is not fixed notation", "");
  char* end = nullptr;
  const double back = std::strtod(text.c_str(), &end);
  if (*end != '\0') Fail(form, "decimal result not read whole", "");
  // The text is within half a unit of its sixth decimal; reading it back adds half an ulp.
  const double ulp = std::nextafter(std::fabs(back), INFINITY) - std::fabs(back);
  const double bound = 5e-7 * (1 + 0x1p-40) + ulp / 2;
  const double off = std::fabs(back - decimal);
  if (!(off <= bound)) {
    char detail[128];
    std::snprintf(detail, sizeof detail, "value %.17g, read back %.17g, off by %.3g", decimal, back,
                  off);
    Fail(form, "decimal result off by more than half a unit of its sixth decimal", detail);
  }
}

// Feeding a result back as input of its own format gives the same result again.
void CheckReadBack(const FormState& form, int inputType, int bits, int order,
                   const std::string& result, std::string FormState::*member,
                   const char* expected) {
  FormState again = Form(inputType, bits, order, result);
  RunConversion(again);
  const std::string& want = expected ? std::string(expected) : result;
  if (again.*member != want) {
    Fail(form, "a result fed back does not reproduce itself",
         "fed \"" + result + "\", got \"" + again.*member + "\", want \"" + want + "\"");
  }
}

// A System/360 result with characteristic 0 reads back as zero.
const char* ZeroIfCharacteristicZero(const std::string& text, const char* zero) {
  const unsigned long high = std::strtoul(text.substr(0, 2).c_str(), nullptr, 16);
  return (high & 0x7F) == 0 ? zero : nullptr;
}

#ifdef __GLIBC__
// The program's own readers take the characters that glibc's sscanf takes and give its values.
// glibc rounds some hexadecimal floats with subnormal results wrongly, so their values are left
// to the tests that work them out exactly.
void CheckAgainstGlibc(const FormState& form) {
  const std::string& text = form.m_strInput;
  double value = 0;
  int used = 0;
  const bool read = std::sscanf(text.c_str(), "%lf%n", &value, &used) == 1;
  const DecimalRead ours = ReadDecimal(text);
  if (ours.read != read || (read && ours.span.end != static_cast<std::size_t>(used))) {
    Fail(form, "the decimal reading takes other characters than glibc's", "");
  }
  const bool subnormal = std::fpclassify(value) == FP_SUBNORMAL;
  if (read && !subnormal && std::memcmp(&ours.value, &value, sizeof value) != 0) {
    Fail(form, "the decimal reading gives another value than glibc's", "");
  }
  const GroupsRead groups = ReadGroups(text, kWords64);
  std::size_t at = 0;
  for (int i = 0; i < kWords64; ++i) {
    unsigned short word = 0;
    int taken = 0;
    const bool got = std::sscanf(text.c_str() + at, "%04hX%n", &word, &taken) == 1;
    if (got != (i < groups.count)) Fail(form, "the groups read differ from glibc's", "");
    if (!got) break;
    at += static_cast<std::size_t>(taken);
    const GroupRead& group = groups.groups[static_cast<std::size_t>(i)];
    if (group.value != word || group.span.end != at) {
      Fail(form, "a group reads otherwise than glibc reads it", "");
    }
  }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // One byte for the three options, then the text as a dialog could hold it: no NUL inside.
  const int options = data[0] % 12;
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  input = input.substr(0, input.find('\0'));
  const int inputType = options % 3;
  const int bits = options / 3 % 2;
  const int order = options / 6;

  FormState form = Form(inputType, bits, order, input);
#ifdef __GLIBC__
  CheckAgainstGlibc(form);
#endif
  RunConversion(form);
  if (input.empty()) {
    for (const std::string* r : {&form.m_strDecimal, &form.m_strX86Double, &form.m_strX86Single,
                                 &form.m_strHfpLong, &form.m_strHfpShort}) {
      if (*r != kUntouched) Fail(form, "an empty input changed a result", "");
    }
    return 0;
  }
  if (!WellFormedWords(form.m_strX86Double, 4) || !WellFormedWords(form.m_strX86Single, 2) ||
      !WellFormedWords(form.m_strHfpLong, 4) || !WellFormedWords(form.m_strHfpShort, 2)) {
    Fail(form, "a hexadecimal result is not well formed", "");
  }

  CExtReal value;
  CheckDecimal(form, ReadInput(form, value).decimal);

  CheckReadBack(form, kInputIntel, kBits64, order, form.m_strX86Double, &FormState::m_strX86Double,
                nullptr);
  CheckReadBack(form, kInputIntel, kBits32, order, form.m_strX86Single, &FormState::m_strX86Single,
                nullptr);
  CheckReadBack(form, kInputNonIntel, kBits64, kOrderRegister, form.m_strHfpLong,
                &FormState::m_strHfpLong,
                ZeroIfCharacteristicZero(form.m_strHfpLong, "0000 0000 0000 0000"));
  CheckReadBack(form, kInputNonIntel, kBits32, kOrderRegister, form.m_strHfpShort,
                &FormState::m_strHfpShort,
                ZeroIfCharacteristicZero(form.m_strHfpShort, "0000 0000"));
  return 0;
}
