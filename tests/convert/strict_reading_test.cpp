// The strict check: a text is one whole number as written, or it names the column and what was
// expected there.
#include <gtest/gtest.h>

#include <string>

#include <kelvarin/conversion.h>
#include <kelvarin/strict_reading.h>

namespace kelvarin {

namespace {

// One text with the settings it is read under and the verdict expected. Columns count from 1,
// which leaves 0 free to mean accepted; an accepted row has an empty reason.
struct StrictRow {
  int inputType;
  int bits;
  const char* text;
  std::size_t column;  // 0: accepted
  const char* reason;
};

// kIntel and kHfp rows are read as hexadecimal groups, kDec rows as one decimal number.
constexpr int kDec = kInputDecimal, kIntel = kInputIntel, kHfp = kInputNonIntel;

// A refused row gives the column where reading stopped, which may be one past the end: "3FF0"
// lacks its second group at column 5, and "infinit" is read as inf and stops at column 4. Words
// written together must be whole, so "3FF00000 0 0" passes as four groups while "12345" fails at
// its lone 5. Signs and 0x, which ScanWords accepts, are refused in hexadecimal groups: in "0x 0 0
// 0" the 0 is a digit and the x at column 2 is not.
const StrictRow kRows[] = {
    // Hexadecimal groups of one to four digits, separated by blanks, or whole words together.
    {kIntel, kBits64, "3FF0 0000 0000 0000", 0, ""},
    {kIntel, kBits64, " 3ff0\t0 0 0 ", 0, ""},
    {kIntel, kBits64, "3FF0000000000000", 0, ""},
    {kIntel, kBits64, "3FF00000 0 0", 0, ""},
    {kHfp, kBits32, "C276 A000", 0, ""},
    {kIntel, kBits64, "-1 -1 -1 -1", 1, "expected a hexadecimal digit"},
    {kIntel, kBits64, "3FF0-0-0-0", 5, "expected a hexadecimal digit"},
    {kIntel, kBits64, "0x 0 0 0", 2, "expected a hexadecimal digit"},
    {kIntel, kBits64, "0x3F 0x0 0x1 0x", 2, "expected a hexadecimal digit"},
    {kIntel, kBits64, "+12 0 0 0", 1, "expected a hexadecimal digit"},
    {kIntel, kBits64, "3FF00 0 0", 5, "expected four digits in each word written together"},
    {kIntel, kBits32, "12345", 5, "expected four digits in each word written together"},
    {kIntel, kBits64, "3FF0", 5, "expected hexadecimal group 2 of 4"},
    {kIntel, kBits64, "3FF0 XYZ 1234 5678", 6, "expected hexadecimal group 2 of 4"},
    {kIntel, kBits64, "3FF0 0000 0000 0000 1234", 21, "unexpected text after the last group"},
    {kHfp, kBits32, "C276A000Z", 9, "unexpected text after the last group"},
    {kIntel, kBits32, "", 1, "expected hexadecimal group 1 of 2"},
    {kIntel, kBits32, "   ", 4, "expected hexadecimal group 1 of 2"},
    // One complete decimal number.
    {kDec, kBits64, "  -2.5  ", 0, ""},
    {kDec, kBits64, "1.", 0, ""},
    {kDec, kBits64, ".5", 0, ""},
    {kDec, kBits64, "+1e-7", 0, ""},
    {kDec, kBits64, "0x1.8p3", 0, ""},
    {kDec, kBits64, "0x1.8", 0, ""},
    {kDec, kBits64, "-inf", 0, ""},
    {kDec, kBits64, "Infinity", 0, ""},
    {kDec, kBits64, "nan", 0, ""},
    {kDec, kBits64, "nan(0x12_ab)", 0, ""},
    {kDec, kBits64, "1e+", 4, "expected a digit of the exponent"},
    {kDec, kBits64, "1e", 3, "expected a digit of the exponent"},
    {kDec, kBits64, "0x1p", 5, "expected a digit of the exponent"},
    {kDec, kBits64, "0x.p1", 3, "expected a hexadecimal digit"},
    {kDec, kBits64, "0x", 3, "expected a hexadecimal digit"},
    {kDec, kBits64, "nan(12", 7, "expected ) to end nan("},
    {kDec, kBits64, "infinit", 4, "unexpected text after the number"},
    {kDec, kBits64, "2xyz", 2, "unexpected text after the number"},
    {kDec, kBits64, "1,5", 2, "unexpected text after the number"},
    {kDec, kBits64, "  xyz", 3, "expected a decimal number"},
    {kDec, kBits64, ".", 1, "expected a decimal number"},
    {kDec, kBits64, "   ", 4, "expected a decimal number"},
    {kDec, kBits64, "", 1, "expected a decimal number"},
};

TEST(StrictReading, WholeOrWhereItStoppedAndWhy) {
  for (const StrictRow& row : kRows) {
    // A new form for each row, so no setting carries over from the row before; fields not set here
    // keep their defaults.
    FormState form;
    form.m_nInputType = row.inputType;
    // For hexadecimal input the width sets how many groups are required: four for kBits64, two for
    // kBits32.
    form.m_nInputBits = row.bits;
    form.m_strInput = row.text;
    CExtReal value;
    // ReadInput runs first, and the check judges its result together with the same form, so the
    // form must not change between the two. The number left in value is not compared; this test
    // covers only the verdict.
    const StrictCheck check = CheckWholeReading(form, ReadInput(form, value));
    // The quotes make empty and blank texts visible in a failure message. The trace lasts to the
    // end of the loop body, so it labels the three expectations below.
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    // Acceptance is derived from the column, so a row cannot contradict itself about it.
    EXPECT_EQ(check.whole, row.column == 0);
    EXPECT_EQ(check.column, row.column);
    EXPECT_EQ(check.reason, row.reason);
  }
}

}  // namespace

}  // namespace kelvarin
