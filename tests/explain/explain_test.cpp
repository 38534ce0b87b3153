// The explanation of whole conversions: what was read, the working value, and each pattern's
// class, exact value and loss, against figures worked out by tools/explain_table.py.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include <kelvarin/conversion.h>
#include <kelvarin/decimal_text.h>
#include "bit_patterns.h"
#include "explain.h"
#include "form_of.h"
#include "number_text.h"

namespace kelvarin {

namespace {

struct ReadRow {
  const char* pattern;
  const char* exact;       // "" for infinities and NaNs
  const char* loss;        // keys joined by ","
  const char* difference;  // "" where a side is not a number
};

struct ResultRow {
  const char* pattern;
  const char* kind;
  const char* exact;
  const char* loss;
  const char* difference;
  const char* nearest;  // "" when none is shown
  const char* nearestDifference;
};

struct ExplainRow {
  const char* name;
  int inputType;
  int bits;
  int order;
  const char* text;
  ReadRow read;
  const char* working;
  std::array<ResultRow, 4> results;  // binary64, binary32, long, short
};

// The patterns and the kinds of loss are given by hand in the generator, the figures worked out.
const ExplainRow kExplainRows[] = {
#include "explain_rows.inc"
};

// The explanation of a conversion, made as the command line makes it.
Explanation ExplainOf(const FormState& form) {
  CExtReal value;
  const InputReading reading = ReadInput(form, value);
  return Explain(form, reading, value);
}

std::string Keys(const LossReport& loss) {
  std::string keys;
  for (const Loss step : loss.steps) {
    if (!keys.empty()) keys += ',';
    keys += LossKey(step);
  }
  return keys;
}

class ExplainedConversion : public testing::TestWithParam<ExplainRow> {};

TEST_P(ExplainedConversion, ReadWorkingAndResults) {
  const ExplainRow& row = GetParam();
  FormState form = FormOf(row.inputType, row.bits, row.order, row.text);
  const Explanation e = ExplainOf(form);

  EXPECT_EQ(e.read.pattern.pattern, row.read.pattern);
  EXPECT_EQ(e.read.pattern.exact.value_or(""), row.read.exact);
  EXPECT_EQ(Keys(e.read.loss), row.read.loss);
  EXPECT_EQ(e.read.loss.difference.value_or(""), row.read.difference);
  EXPECT_EQ(e.working.exact.value_or(""), row.working);

  // The explanation must describe the very results that the conversion writes.
  RunConversion(form);
  const std::array<std::string, 4> written{form.m_strX86Double, form.m_strX86Single,
                                           form.m_strHfpLong, form.m_strHfpShort};
  for (std::size_t i = 0; i < 4; ++i) {
    const ResultReport& r = e.results[i];
    const ResultRow& want = row.results[i];
    SCOPED_TRACE(r.label);
    EXPECT_EQ(r.fields.pattern, want.pattern);
    if (row.order == kOrderRegister || i >= 2) {
      EXPECT_EQ(written[i], want.pattern);
    }
    EXPECT_EQ(r.fields.kind, want.kind);
    EXPECT_EQ(r.fields.exact.value_or(""), want.exact);
    EXPECT_EQ(Keys(r.loss), want.loss);
    EXPECT_EQ(r.loss.difference.value_or(""), want.difference);
    EXPECT_EQ(r.loss.nearest ? r.loss.nearest->pattern : "", want.nearest);
    EXPECT_EQ(r.loss.nearest ? r.loss.nearest->difference : "", want.nearestDifference);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExplainedConversion, testing::ValuesIn(kExplainRows),
                         [](const testing::TestParamInfo<ExplainRow>& row) {
                           return std::string(row.param.name);
                         });

// ---- the text as read

struct DecimalTextRow {
  const char* text;
  NumberText::Kind kind;
  const char* number;  // "-" when no number was read
  std::size_t column;
  const char* exact;  // the text's value, or "-" when it is not held
  const char* ignored;
  std::size_t ignoredColumn;
};

using Kind = NumberText::Kind;
const DecimalTextRow kDecimalTexts[] = {
    {"0.1", Kind::kFinite, "0.1", 1, "+1e-1", "", 0},
    {"  100xyz", Kind::kFinite, "100", 3, "+1e+2", "xyz", 6},
    {"1,5", Kind::kFinite, "1", 1, "+1e+0", ",5", 2},
    {"1e", Kind::kFinite, "1e", 1, "+1e+0", "", 0},  // the scan takes a lone exponent letter
    {"-.5e-2 z", Kind::kFinite, "-.5e-2", 1, "-5e-3", "z", 8},
    {"0x1.8p3", Kind::kFinite, "0x1.8p3", 1, "+1.2e+1", "", 0},
    {"-0", Kind::kFinite, "-0", 1, "0", "", 0},
    {"00012.3400e1", Kind::kFinite, "00012.3400e1", 1, "+1.234e+2", "", 0},
    {"1e-99999999999999999999", Kind::kFinite, "1e-99999999999999999999", 1, "-", "", 0},
    {"Infinity!", Kind::kInfinity, "Infinity", 1, "-", "!", 9},
    {" -nan", Kind::kNan, "-nan", 2, "-", "", 0},
    {"abc", Kind::kFinite, "-", 0, "-", "abc", 1},
    {"   ", Kind::kFinite, "-", 0, "-", "", 0},
};

TEST(ExplainedReading, Decimal) {
  for (const DecimalTextRow& row : kDecimalTexts) {
    SCOPED_TRACE(row.text);
    const ReadReport r = ExplainOf(FormOf(kInputDecimal, kBits64, kOrderRegister, row.text)).read;
    EXPECT_EQ(r.number.value_or("-"), row.number);
    EXPECT_EQ(r.numberColumn, row.column);
    EXPECT_EQ(r.ignored, row.ignored);
    EXPECT_EQ(r.ignoredColumn, row.ignoredColumn);
    if (!r.number) continue;
    const NumberText value = ValueOfNumberText(*r.number);
    EXPECT_EQ(value.kind, row.kind);
    EXPECT_EQ(value.exact ? value.exact->SignedScientific() : "-", row.exact);
  }
}

TEST(ExplainedReading, DecimalWithMoreDigitsThanHeld) {
  const std::string digits = "0." + std::string(kMaxSignificantDigits, '3') + "1";
  EXPECT_FALSE(ValueOfNumberText(digits).exact.has_value());
  // Trailing zeros are no significant digits.
  EXPECT_TRUE(ValueOfNumberText("1" + std::string(kMaxSignificantDigits * 2, '0')).exact);
  const Explanation e = ExplainOf(FormOf(kInputDecimal, kBits64, kOrderRegister, digits));
  EXPECT_EQ(e.read.note,
            "the text has too many digits or too large an exponent to compare exactly");
  EXPECT_FALSE(e.read.loss.difference.has_value());
}

struct WordsTextRow {
  const char* text;
  int inputType;
  int bits;
  int order;
  const char* groups;   // "text>word=value" joined by " "
  const char* missing;  // word numbers joined by " "
  const char* ignored;
  std::size_t ignoredColumn;
};

const WordsTextRow kWordsTexts[] = {
    {"3FF0 XYZ 1234 5678", kInputIntel, kBits64, kOrderRegister, "3FF0>3=3FF0", "2 1 0",
     "XYZ 1234 5678", 6},
    {"3FF0", kInputIntel, kBits64, kOrderMemory, "3FF0>0=3FF0", "1 2 3", "", 0},
    {"3FF00000", kInputIntel, kBits32, kOrderRegister, "3FF0>1=3FF0 0000>0=0000", "", "", 0},
    {"3FF0 0000 0000 0000 1234", kInputIntel, kBits64, kOrderRegister,
     "3FF0>3=3FF0 0000>2=0000 0000>1=0000 0000>0=0000", "", "1234", 21},
    {" \t3ff0 41", kInputIntel, kBits32, kOrderMemory, "3ff0>0=3FF0 41>1=0041", "", "", 0},
    {"0x12 -1", kInputIntel, kBits32, kOrderRegister, "0x12>1=0012 -1>0=FFFF", "", "", 0},
    {"", kInputIntel, kBits32, kOrderRegister, "", "1 0", "", 0},
    // System/360 text is read in register order whatever the option says.
    {"4110 2", kInputNonIntel, kBits64, kOrderMemory, "4110>3=4110 2>2=0002", "1 0", "", 0},
};

TEST(ExplainedReading, Words) {
  for (const WordsTextRow& row : kWordsTexts) {
    SCOPED_TRACE(row.text);
    const Explanation e = ExplainOf(FormOf(row.inputType, row.bits, row.order, row.text));
    std::string groups;
    Words words{};
    for (const GroupReport& g : e.read.groups) {
      groups += (groups.empty() ? "" : " ") + g.text + ">" + std::to_string(g.word) + "=" + g.value;
      words[static_cast<std::size_t>(g.word)] =
          static_cast<std::uint16_t>(std::stoul(g.value, nullptr, 16));
    }
    std::string missing;
    for (const int word : e.read.missingWords) {
      if (!missing.empty()) missing += ' ';
      missing += std::to_string(word);
    }
    EXPECT_EQ(groups, row.groups);
    EXPECT_EQ(missing, row.missing);
    EXPECT_EQ(e.read.ignored, row.ignored);
    EXPECT_EQ(e.read.ignoredColumn, row.ignoredColumn);
    // The groups, put in their words, make the pattern that the explanation shows as read.
    const std::string pattern = row.bits == kBits32
                                    ? FormatWords32(Pattern32(words), kOrderRegister)
                                    : FormatWords64(Pattern64(words), kOrderRegister);
    EXPECT_EQ(e.read.pattern.pattern, pattern);
  }
}

}  // namespace

}  // namespace kelvarin
