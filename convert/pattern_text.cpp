// Hexadecimal text of a pattern of any format, in words or in bytes.
#include "pattern_text.h"

namespace kelvarin {

namespace {

// Maps between a register image and its hexadecimal groups. Count, digits and shift describe a
// group's place for a format and order; PatternOfGroups and PatternText both take their positions
// from PatternGroupShift, so reading and writing stay inverse to each other.
constexpr int kWordBytes = 2;
constexpr int kDigitBits = 4;
constexpr int kByteDigits = 2;
constexpr int kWordDigits = 4;

}  // namespace

int PatternGroupCount(const Format& format, PatternOrder order) {
  const auto size = static_cast<int>(format.size);
  // Rounds up, so an odd size still gets a word for its last byte: 3 bytes make (3 + 1) / 2 = 2
  // words.
  return order == PatternOrder::kBytes ? size : (size + kWordBytes - 1) / kWordBytes;
}

int PatternGroupDigits(const Format& format, PatternOrder order) {
  return order == PatternOrder::kBytes || format.size < kWordBytes ? kByteDigits : kWordDigits;
}

int PatternGroupShift(const Format& format, PatternOrder order, int group) {
  switch (order) {
    case PatternOrder::kRegister:
      // For binary64's four words, group 0 shifts by 16 x 3 = 48 and group 3 by 0.
      return kWordDigits * kDigitBits * (PatternGroupCount(format, order) - 1 - group);
    case PatternOrder::kMemory:
      return kWordDigits * kDigitBits * group;
    case PatternOrder::kBytes:
      break;
  }
  // The layout entry is the significance of the byte at that place in memory, so an entry of 7
  // gives a shift of 56.
  const ElementLayout& layout = LayoutOf(format.id, format.usualOrder);
  return kByteDigits * kDigitBits * layout[static_cast<std::size_t>(group)];
}

recode::RegisterImage PatternOfGroups(const Format& format, PatternOrder order,
                                      const GroupsRead& read) {
  recode::RegisterImage image = 0;
  for (int i = 0; i < read.count; ++i) {
    // The value is widened before the shift, since a group may land above the bits its own type
    // holds.
    image |= recode::RegisterImage{read.groups[static_cast<std::size_t>(i)].value}
             << PatternGroupShift(format, order, i);
  }
  return image;
}

std::string PatternText(const Format& format, PatternOrder order, recode::RegisterImage image) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const int digits = PatternGroupDigits(format, order);
  std::string text;
  for (int i = 0; i < PatternGroupCount(format, order); ++i) {
    if (i > 0) text += ' ';
    const int shift = PatternGroupShift(format, order, i);
    // The highest digit goes first: in a word at shift 48, d = 3 reads bits 60 to 63.
    for (int d = digits - 1; d >= 0; --d) {
      text += kHexDigits[static_cast<unsigned>(image >> (shift + kDigitBits * d)) & 0xF];
    }
  }
  return text;
}

}  // namespace kelvarin
