// A conversion form state with its options and input text, for the tests.
#pragma once

#include <string>

#include <kelvarin/form_state.h>

namespace kelvarin {

inline FormState FormOf(int inputType, int bits, int order, const std::string& input) {
  FormState form;
  form.m_nInputType = inputType;
  form.m_nInputBits = bits;
  form.m_nWordOrder = order;
  form.m_strInput = input;
  return form;
}

}  // namespace kelvarin
