// The three ways kelvarin-cli writes the five result texts.
#pragma once

#include <string>

#include "form_state.h"

// Five lines, a label and the text each, in the dialog's order.
void AppendLabelled(std::string& out, const FormState& form);
// One line of five tab-separated fields, without the line end.
void AppendTabbed(std::string& out, const FormState& form);
// One JSON object on one line, without the line end.
void AppendJson(std::string& out, const FormState& form);
