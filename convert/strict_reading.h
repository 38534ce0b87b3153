// Checks whether the lenient reading of an input text took the whole text.
#pragma once

#include <cstddef>
#include <string>

#include "conversion.h"
#include "form_state.h"

struct StrictCheck {
  bool whole = true;
  std::size_t column = 0;  // 1-based column where reading stopped, when not whole
  std::string reason;
};

// A text is taken whole when every group the bit length asks for (or a decimal number) was
// read and only white space follows.
StrictCheck CheckWholeReading(const FormState& form, const InputReading& reading);
