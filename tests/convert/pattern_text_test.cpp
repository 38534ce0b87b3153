// Pattern text of every format: the bytes against the reference model's memory layouts, each
// order read back to the same pattern, and worked texts.
#include <gtest/gtest.h>

#include <string>

#include <kelvarin/formats.h>
#include "pattern_text.h"
#include "patterns/item_random.h"
#include "reference_formats.h"

namespace kelvarin {

namespace {

using recode::RegisterImage;

// EveryOrderReadsBack walks this list, so a PatternOrder left out of it gets no round trip there.
constexpr PatternOrder kOrders[] = {PatternOrder::kRegister, PatternOrder::kMemory,
                                    PatternOrder::kBytes};

// Random patterns within the element's value bits (80 of an x87 element).
RegisterImage RandomPattern(const reference::Definition& d, ItemRandom& rng) {
  const int bits = d.family == reference::Family::kX87 ? 80 : 8 * d.bytes;
  // The first operand is widened to RegisterImage before the shift, because shifting a 64-bit
  // value by 64 is undefined.
  const RegisterImage random = RegisterImage{rng.Next()} << 64 | rng.Next();
  // A full 128-bit pattern skips the mask, since shifting 1 by the type's whole width would be
  // undefined. For 16 bits the mask is 0x10000 - 1 = 0xFFFF.
  return bits == 128 ? random : random & ((RegisterImage{1} << bits) - 1);
}

// Builds the expected text without PatternText, so the two can disagree. Each byte gives two
// digits, high half first: 0x04 becomes "04", with one blank between bytes and none at the end.
std::string BytesText(const std::uint8_t* bytes, int count) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}

TEST(PatternText, BytesAsTheModelLaysThemOut) {
  for (const Format& format : kFormats) {
    const reference::Definition* d = reference::DefinitionNamed(format.name);
    // An assertion, not an expectation, because d is dereferenced below.
    ASSERT_NE(d, nullptr) << format.name;
    ItemRandom rng(0xB17E5, static_cast<std::uint64_t>(format.id), 0);
    for (int i = 0; i < 50; ++i) {
      const RegisterImage pattern = RandomPattern(*d, rng);
      std::uint8_t bytes[16];
      // The model gets the byte order as a flag taken from the format's usualOrder. The 16-byte
      // buffer has room for the widest pattern, 128 bits.
      reference::PatternToBytes(*d, format.usualOrder == ByteOrder::kBig, pattern, bytes);
      EXPECT_EQ(PatternText(format, PatternOrder::kBytes, pattern), BytesText(bytes, d->bytes))
          << format.name;
    }
  }
}

TEST(PatternText, EveryOrderReadsBack) {
  for (const Format& format : kFormats) {
    const reference::Definition* d = reference::DefinitionNamed(format.name);
    ASSERT_NE(d, nullptr) << format.name;
    ItemRandom rng(0x0DE5, static_cast<std::uint64_t>(format.id), 0);
    for (const PatternOrder order : kOrders) {
      const int groups = PatternGroupCount(format, order);
      const int digits = PatternGroupDigits(format, order);
      for (int i = 0; i < 20; ++i) {
        const RegisterImage pattern = RandomPattern(*d, rng);
        const std::string text = PatternText(format, order, pattern);
        // Each group takes its digits and a blank, less the blank after the last: four groups of
        // four digits give 4 * 5 - 1 = 19 characters.
        EXPECT_EQ(text.size(), static_cast<std::size_t>(groups * (digits + 1) - 1)) << text;
        const GroupsRead read = ReadGroups(text, groups, digits);
        ASSERT_EQ(read.count, groups) << text;
        EXPECT_TRUE(PatternOfGroups(format, order, read) == pattern) << format.name << " " << text;
        // Written together, as one run of digits, the same groups are read.
        std::string run = text;
        // With the blanks gone, only the digit count tells ReadGroups where a group ends, which
        // works because PatternText writes leading zeros.
        std::erase(run, ' ');
        EXPECT_TRUE(PatternOfGroups(format, order, ReadGroups(run, groups, digits)) == pattern)
            << format.name << " " << run;
      }
    }
  }
}

TEST(PatternText, Worked) {
  struct Row {
    const char* format;
    PatternOrder order;
    RegisterImage pattern;
    const char* text;
  };
  // The byte rows differ in layout. binary64 starts with its lowest byte, so 0xC004000000000000
  // ends in "04 C0"; hfp-long starts with its highest. vax-f keeps the high 16-bit word first but
  // swaps the bytes within each word, so 0x40C00000 gives "C0 40 00 00".
  const Row kRows[] = {
      {"binary64", PatternOrder::kBytes, 0xC004000000000000, "00 00 00 00 00 00 04 C0"},
      {"binary64", PatternOrder::kMemory, 0x3FF0000000000000, "0000 0000 0000 3FF0"},
      {"hfp-long", PatternOrder::kBytes, 0x4110000000000000, "41 10 00 00 00 00 00 00"},
      {"binary16", PatternOrder::kRegister, 0x3C00, "3C00"},
      {"binary16", PatternOrder::kBytes, 0x3C00, "00 3C"},
      {"fp8-e4m3", PatternOrder::kRegister, 0x7E, "7E"},
      {"x87-extended", PatternOrder::kRegister, RegisterImage{0x3FFF} << 64 | 0x8000000000000000,
       "3FFF 8000 0000 0000 0000"},
      {"vax-f", PatternOrder::kBytes, 0x40C00000, "C0 40 00 00"},
  };
  for (const Row& row : kRows) {
    const std::optional<ArrayFormat> format = FormatNamed(row.format);
    ASSERT_TRUE(format) << row.format;
    EXPECT_EQ(PatternText(FormatOf(*format), row.order, row.pattern), row.text);
  }
}

TEST(PatternText, GroupsNotReadLeaveZero) {
  // As the dialog reads its words: "3FF0" in memory order fills the least significant word.
  const Format& binary64 = FormatOf(ArrayFormat::kBinary64);
  struct Row {
    PatternOrder order;
    const char* text;
    RegisterImage pattern;
  };
  // In byte order the first group is the lowest byte. "f 3" gives bytes 0F and 03, hence 0x030F;
  // "123" splits after two digits into 12 and 3, hence 0x0312. The ninth byte, 12, lies past
  // binary64's eight groups and is ignored.
  const Row kRows[] = {{PatternOrder::kRegister, "3FF0", 0x3FF0000000000000},
                       {PatternOrder::kMemory, "3FF0", 0x3FF0},
                       {PatternOrder::kBytes, "00 00 00 00 00 00 F0 3F 12", 0x3FF0000000000000},
                       {PatternOrder::kBytes, "f 3", 0x030F},
                       {PatternOrder::kBytes, "123", 0x0312}};
  for (const Row& row : kRows) {
    const GroupsRead read = ReadGroups(row.text, PatternGroupCount(binary64, row.order),
                                       PatternGroupDigits(binary64, row.order));
    EXPECT_TRUE(PatternOfGroups(binary64, row.order, read) == row.pattern) << row.text;
  }
}

}  // namespace

}  // namespace kelvarin
