#include "text/numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace formtext {
namespace {

using Kind = ConversionError::Kind;

Kind failureOf(double (*read)(std::string_view), std::string_view text) {
  try {
    read(text);
  } catch (const ConversionError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "read \"" << text << "\" without failing";
  return Kind::kInvalid;
}

TEST(ReadRealTest, ReadsTheLongestNumberAtTheStart) {
  const struct {
    std::string_view text;
    double value;
  } table[] = {
      {" 12.5mm", 12.5},
      {"\t\n\v\f\r 7", 7},
      {"+3", 3},
      {"-0.25", -0.25},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E+2x", 100},
      {"2.5e-1", 0.25},
      {"1e", 1},          // an exponent letter without digits is not read
      {"1e+", 1},
      {"0x10", 16},
      {"0X1.8p1", 3},
      {"-0x.8", -0.5},
      {"0x", 0},          // no hex digit: only the 0 is the number
      {"0xg", 0},
      {"0xinf", 0},
      {"0e-400", 0},
      {"4e-320", 4e-320},  // subnormal
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"0.1", 0.1},
      {"12,5", 12},        // the decimal point is "." in every locale
  };
  for (const auto& row : table) {
    EXPECT_EQ(readReal(row.text), row.value) << row.text;
  }
}

TEST(ReadRealTest, ReadsInfinityAndNotANumberInAnyCase) {
  EXPECT_EQ(readReal("inf"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(readReal("-Infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(readReal("INFx"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(readReal("nan")));
  EXPECT_TRUE(std::isnan(readReal("NaN(abc_12)")));
  EXPECT_TRUE(std::isnan(readReal("nan(")));
}

TEST(ReadRealTest, FailsWhenNoNumberStartsOrItIsOutOfRange) {
  for (std::string_view text :
       {"", " ", "mm", "+", "-", ".", "+-1", "--1", "-+1", "e5", "\x81\x9B",
        "x", "in", "\xA0" "1"}) {
    EXPECT_EQ(failureOf(readReal, text), Kind::kInvalid) << text;
  }
  for (std::string_view text : {"1e999", "-1e999", "1e-400", "0x1p-1100",
                                "0x1p2000"}) {
    EXPECT_EQ(failureOf(readReal, text), Kind::kOutOfRange) << text;
  }
}

double readIntAsReal(std::string_view text) { return readInt(text); }

TEST(ReadIntTest, ReadsDecimalIntegers) {
  EXPECT_EQ(readInt("7"), 7);
  EXPECT_EQ(readInt(" +12x"), 12);
  EXPECT_EQ(readInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(readInt("2147483647"), INT32_MAX);
  for (std::string_view text : {"", "x", " ", "+", "-", "+-1", "\x81"}) {
    EXPECT_EQ(failureOf(readIntAsReal, text), Kind::kInvalid) << text;
  }
  for (std::string_view text : {"2147483648", "-2147483649"}) {
    EXPECT_EQ(failureOf(readIntAsReal, text), Kind::kOutOfRange) << text;
  }
}

TEST(ToDecimalTextTest, WritesPlainDigits) {
  EXPECT_EQ(toDecimalText(0), "0");
  EXPECT_EQ(toDecimalText(2026), "2026");
  EXPECT_EQ(toDecimalText(-5), "-5");
  EXPECT_EQ(toDecimalText(INT32_MIN), "-2147483648");
}

}  // namespace
}  // namespace formtext
