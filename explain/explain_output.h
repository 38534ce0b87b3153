// Writes an explanation after the five results: as labelled lines, or as keys of the JSON object.
#pragma once

#include <string>

#include "explain.h"
#include "form_state.h"

// Lines, each begun with a line end and none ended, so that the caller ends the last. `bits`
// (64 or 32) and `order` describe how a hexadecimal input text was read.
void AppendExplanationText(std::string& out, const Explanation& e, int bits, int order);
// ", \"read\": {...}, \"working\": {...}, \"explain\": {...}": the keys to add to the object.
void AppendExplanationJson(std::string& out, const Explanation& e, int bits, int order);

// The hook of the command line: `out` ends with the five results of `form`, converted, as
// labelled lines or one tab-separated line, or as one JSON object, which the explanation joins.
void AppendExplanation(std::string& out, const FormState& form, bool json);
