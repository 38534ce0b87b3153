// An explanation as labelled lines, after the results.
#pragma once

#include <string>

#include "explanation.h"

namespace kelvarin {

// Lines, each begun with a line end and none ended, so that the caller ends the last.
void AppendExplanationText(std::string& out, const Explanation& e);

}  // namespace kelvarin
