// The conversion command: input text and options in, five result texts out.
#include <kelvarin/conversion.h>

#include <bit>
#include <cstdint>

#include "result_forms.h"

namespace kelvarin {

int InputWordCount(const FormState& form) {
  return form.m_nInputBits == kBits32 ? kWords32 : kWords64;
}

int InputWordOrder(const FormState& form) {
  return form.m_nInputType == kInputIntel ? form.m_nWordOrder : kOrderRegister;
}

namespace {

// Each reading is made where the result lies: a copy of its fields just after they were stored
// waits for the stores, and clearing the whole reading first cost as much again in batch mode.
InputReading ReadDecimalInput(const FormState& form, CExtReal& value) {
  InputReading in{.empty = false,
                  .number = ReadDecimal(form.m_strInput),
                  .groups = {},
                  .words = {},
                  .decimal = 0};
  in.decimal = in.number.value;
  value.SetDouble(in.decimal);
  return in;
}

// Loads the pattern read from hexadecimal text; returns the value the decimal result is written
// from.
double LoadPattern(const FormState& form, std::uint64_t pattern, CExtReal& value) {
  const bool bits32 = form.m_nInputBits == kBits32;
  const auto low = static_cast<std::uint32_t>(pattern);
  if (form.m_nInputType == kInputIntel && bits32) {
    const auto single = std::bit_cast<float>(low);
    value.SetSingle(single);
    return static_cast<double>(single);
  }
  if (form.m_nInputType == kInputIntel) {
    const auto decimal = std::bit_cast<double>(pattern);
    value.SetDouble(decimal);
    return decimal;
  }
  if (bits32) {
    value.SetHfp32(low);
  } else {
    value.SetHfp64(pattern);
  }
  return value.GetDouble();
}

InputReading ReadGroupsInput(const FormState& form, CExtReal& value) {
  const int wordCount = InputWordCount(form);
  InputReading in{.empty = false,
                  .number = {},
                  .groups = ReadGroups(form.m_strInput, wordCount),
                  .words = {},
                  .decimal = 0};
  in.words = WordsOf(in.groups, wordCount, InputWordOrder(form));
  in.decimal = LoadPattern(form, Pattern64(in.words), value);
  return in;
}

}  // namespace

InputReading ReadInput(const FormState& form, CExtReal& value) {
  if (form.m_strInput.empty())
    return InputReading{.empty = true, .number = {}, .groups = {}, .words = {}, .decimal = 0};
  if (form.m_nInputType == kInputDecimal) return ReadDecimalInput(form, value);
  return ReadGroupsInput(form, value);
}

bool LoadInput(const FormState& form, CExtReal& value, double& decimal) {
  if (form.m_strInput.empty()) return false;
  if (form.m_nInputType == kInputDecimal) {
    decimal = ReadDecimal(form.m_strInput).value;
    value.SetDouble(decimal);
    return true;
  }
  decimal = LoadPattern(
      form, ScanPattern(form.m_strInput, InputWordCount(form), InputWordOrder(form)), value);
  return true;
}

void WriteResults(FormState& form, const CExtReal& value, double decimal) {
  // Each text is assigned in place, so a form that runs again reuses its strings' storage.
  char text[kWidestResult];
  for (const ResultForm& result : kResultForms) {
    const auto index = static_cast<ResultIndex>(&result - kResultForms.data());
    (form.*result.text).assign(text, PutResult(text, index, value, decimal, form.m_nWordOrder));
  }
}

bool RunConversion(FormState& form) {
  CExtReal value;
  const InputReading in = ReadInput(form, value);
  if (in.empty) return false;
  WriteResults(form, value, in.decimal);
  return true;
}

}  // namespace kelvarin
