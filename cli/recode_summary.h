// What kelvarin-cli recode tells after a run: the number of elements and the count of each kind
// of outcome, as lines for people or as one JSON object.
#pragma once

#include <string>
#include <vector>

#include <kelvarin/recode.h>
#include "help_format.h"

namespace kelvarin::cli {

// The elements, then one line for each kind that occurred, worded for the target.
std::string SummaryText(const RecodeSpec& spec, const RecodeCounts& counts);
// One JSON object, on one line: the formats, the rounding and a count for every kind.
std::string SummaryJson(const RecodeSpec& spec, const RecodeCounts& counts);
// For --help: what --summary and --json write, then the words of each kind and what they mean.
std::vector<HelpEntry> SummaryKindsHelp();

}  // namespace kelvarin::cli
