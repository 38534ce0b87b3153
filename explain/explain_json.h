// An explanation as members of the JSON object that holds the results.
#pragma once

#include "explanation.h"
#include "json_writer.h"

namespace kelvarin {

// Adds "read", "working" and "explain".
void AddExplanationJson(JsonObject& object, const Explanation& e);

}  // namespace kelvarin
