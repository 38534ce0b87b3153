// Hexadecimal text of a pattern of any format: 16-bit words in register or memory order, as the
// dialog writes its patterns, or the element's bytes in memory, as a hex editor shows them.
#pragma once

#include <string>

#include <kelvarin/formats.h>
#include <kelvarin/word_text.h>
#include "exact_value.h"

namespace kelvarin {

// The orders of the command line's --order: the dialog's two and the bytes.
enum class PatternOrder { kRegister, kMemory, kBytes };

// Words of four digits (two for a one-byte format), or bytes of two digits, and how many.
int PatternGroupCount(const Format& format, PatternOrder order);
int PatternGroupDigits(const Format& format, PatternOrder order);

// The register image's bit where group `group` of a text begins: register order fills the most
// significant word first, memory order the least significant first; bytes lie as the format's
// usual layout puts them in memory (binary64 little-endian, System/360 big-endian, VAX in its
// words).
int PatternGroupShift(const Format& format, PatternOrder order, int group);

// The register image that the groups fill; groups not read leave 0.
recode::RegisterImage PatternOfGroups(const Format& format, PatternOrder order,
                                      const GroupsRead& read);

// The groups separated by one blank, upper-case digits: "3FF0 0000 0000 0000" in register
// order, "00 00 00 00 00 00 F0 3F" as bytes.
std::string PatternText(const Format& format, PatternOrder order, recode::RegisterImage image);

}  // namespace kelvarin
