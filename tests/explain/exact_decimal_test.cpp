// Exact numbers and their decimal text, against figures worked out by tools/explain_table.py with
// Python's fractions and decimal modules.
#include <gtest/gtest.h>

#include <string>

#include "exact_decimal.h"

namespace kelvarin {

namespace {

struct ExactRow {
  bool negative;
  const char* integerHex;
  int twos;  // one of twos and tens is 0
  int tens;
  const char* fixed;
  const char* scientific;  // with its sign, as differences are shown
};

const ExactRow kExactRows[] = {
#include "exact_rows.inc"
};

ExactNumber::Integer FromHex(const char* hex) {
  return ExactNumber::Integer(std::string("0x") + hex);
}

TEST(ExactNumber, FixedAndScientific) {
  for (const ExactRow& row : kExactRows) {
    const ExactNumber x =
        row.tens == 0 ? ExactNumber::Dyadic(row.negative, FromHex(row.integerHex), row.twos)
                      : ExactNumber::Decimal(row.negative, FromHex(row.integerHex), row.tens);
    EXPECT_EQ(x.Fixed(), row.fixed) << row.integerHex << " " << row.twos << " " << row.tens;
    EXPECT_EQ(x.SignedScientific(), row.scientific) << row.integerHex;
  }
}

struct DifferenceRow {
  const char* binaryHex;
  int twos;
  const char* decimalDigits;
  int tens;
  const char* difference;
  int sign;
};

const DifferenceRow kDifferenceRows[] = {
#include "difference_rows.inc"
};

TEST(ExactNumber, DifferenceOfBinaryAndDecimal) {
  for (const DifferenceRow& row : kDifferenceRows) {
    const ExactNumber a = ExactNumber::Dyadic(false, FromHex(row.binaryHex), row.twos);
    const ExactNumber b =
        ExactNumber::Decimal(false, ExactNumber::Integer(row.decimalDigits), row.tens);
    EXPECT_EQ((a - b).SignedScientific(), row.difference) << row.binaryHex;
    EXPECT_EQ(Compare(a, b), row.sign) << row.binaryHex;
    EXPECT_EQ(Compare(b, a), -row.sign) << row.binaryHex;
    EXPECT_TRUE(a - b + b == a) << row.binaryHex;
  }
}

TEST(ExactNumber, Zero) {
  const ExactNumber zero;
  EXPECT_EQ(zero.Fixed(), "0");
  EXPECT_EQ(zero.SignedScientific(), "0");
  EXPECT_TRUE(ExactNumber::Dyadic(true, 0, -5).IsZero());
  EXPECT_EQ(ExactNumber::Dyadic(true, 0, -5).Sign(), 0);
  const ExactNumber half = ExactNumber::Dyadic(false, 1, -1);
  EXPECT_TRUE((half - ExactNumber::Decimal(false, 5, -1)).IsZero());
}

TEST(ExactNumber, HugePowerOfTenStaysCheap) {
  // A decimal text's exponent can be far beyond any format; its digits need no power of it.
  const ExactNumber tiny = ExactNumber::Decimal(true, 25, -999999999999);
  EXPECT_EQ(tiny.Scientific(), "-2.5e-999999999998");
  EXPECT_EQ((ExactNumber{} - tiny).SignedScientific(), "+2.5e-999999999998");
}

}  // namespace

}  // namespace kelvarin
