/*
 * Holds the number readers to fixed tables and to the standard library. Failing reads go through
 * one helper that turns the thrown StepFailure into its kind, which the integer and real readers
 * share. The fast decimal path is compared with strtod and readReal on chosen edge cases, where it
 * may decline, then with from_chars on generated decimals, where it must not.
 */
#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace formtext {
namespace {

using Kind = StepFailure::Kind;

// Gives the kind of the StepFailure that read throws. A read that returns is recorded by
// ADD_FAILURE, so the test fails even where the caller expects the kInvalid given back after it.
Kind failureOf(double (*read)(std::string_view), std::string_view text) {
  try {
    read(text);
  } catch (const StepFailure& e) {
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
      {"1e", 1},  // an exponent letter without digits is not read
      {"1e+", 1},
      {"0x10", 16},
      {"0X1.8p1", 3},
      {"-0x.8", -0.5},
      {"0x", 0},  // no hex digit: only the 0 is the number
      {"0xg", 0},
      {"0xinf", 0},
      {"0e-400", 0},
      {"4e-320", 4e-320},  // subnormal
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"0.1", 0.1},
      {"12,5", 12},  // the decimal point is "." in every locale
  };
  for (const auto& row : table) {
    // Exact equality, with no tolerance: the reading is correctly rounded, as is the compiler's
    // literal.
    EXPECT_EQ(readReal(row.text), row.value) << row.text;
  }
}

TEST(ReadRealTest, ReadsInfinityAndNotANumberInAnyCase) {
  EXPECT_EQ(readReal("inf"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(readReal("-Infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(readReal("INFx"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(readReal("nan")));
  EXPECT_TRUE(std::isnan(readReal("NaN(abc_12)")));
  // An unclosed bracket is left unread, and the nan before it still counts.
  EXPECT_TRUE(std::isnan(readReal("nan(")));
}

TEST(ReadRealTest, FailsWhenNoNumberStartsOrItIsOutOfRange) {
  // "+-1" must fail although from_chars, handed what follows the first sign, would read -1. The
  // byte 0xA0 is not white space here, so the digit after it is not reached.
  for (std::string_view text : {"", " ", "mm", "+", "-", ".", "+-1", "--1", "-+1", "e5", "\x81\x9B",
                                "x", "in", "\xA0\x31"}) {
    EXPECT_EQ(failureOf(readReal, text), Kind::kInvalid) << text;
  }
  // 0x1p-1100 lies below 2^-1074, the least subnormal: a non-zero value that rounds to zero fails
  // just as an overflow does.
  for (std::string_view text : {"1e999", "-1e999", "1e-400", "0x1p-1100", "0x1p2000"}) {
    EXPECT_EQ(failureOf(readReal, text), Kind::kOutOfRange) << text;
  }
}

// Gives readInt the signature that failureOf takes; a double holds every 32-bit integer exactly.
double readIntAsReal(std::string_view text) { return readInt(text); }

TEST(ReadIntTest, ReadsDecimalIntegers) {
  EXPECT_EQ(readInt("7"), 7);
  EXPECT_EQ(readInt(" +12x"), 12);
  EXPECT_EQ(readInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(readInt("2147483647"), INT32_MAX);
  for (std::string_view text : {"", "x", " ", "+", "-", "+-1", "\x81"}) {
    EXPECT_EQ(failureOf(readIntAsReal, text), Kind::kInvalid) << text;
  }
  // One past each end of the range that the two expectations above still read.
  for (std::string_view text : {"2147483648", "-2147483649"}) {
    EXPECT_EQ(failureOf(readIntAsReal, text), Kind::kOutOfRange) << text;
  }
}

TEST(WriteDecimalTest, WritesPlainDigits) {
  char buf[kDecimalSize];
  // writeDecimal writes no terminating zero, so the string is built from the buffer's start and
  // the end it gives.
  auto text = [&buf](std::int64_t n) { return std::string(buf, writeDecimal(n, buf)); };
  EXPECT_EQ(text(0), "0");
  EXPECT_EQ(text(2026), "2026");
  EXPECT_EQ(text(-5), "-5");
  // The longest text: a sign and 19 digits fill the 20 bytes of kDecimalSize.
  EXPECT_EQ(text(INT64_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace formtext

namespace formtext {
namespace {

// The fast path must give exactly what the full reader gives, or decline.
TEST(ReadPlainDecimalTest, AgreesWithTheFullReaderOrDeclines) {
  const char* const table[] = {
      "0",
      "-0",
      "+0",
      "17.5",
      " 41.0",
      "-12.375",
      ".5",
      "5.",
      "0.1",
      "0.3",
      "0.30000000000000004",       // 17 digits: declined
      "123456789012345",           // 15 digits: taken
      "1234567890123456",          // 16: declined
      "9007199254740993",          // 2^53 + 1: halfway, declined
      "0.000000000000000000001",   // 22 fraction digits
      "0.0000000000000000000001",  // 23: declined
      "4503599627370496.5",        // halfway between doubles
      "2.2250738585072014",
      "999999999999999.9",
      "00000000000000000000000001.25",
      "1.5e3",
      "1e",
      "0x10",
      "0X1p3",
      "inf",
      "nan",
      ".",
      "-",
      "+.",
      "",
      "x",
      "12,5",
      "3.4mm",
      "1.5.5",
      "-.75",
  };
  for (const char* text : table) {
    double fast = 12345;
    if (!readPlainDecimal(text, fast)) continue;
    const double full = std::strtod(text, nullptr);
    // Compared apart from the value because -0 equals 0: "-0" must keep its sign.
    EXPECT_EQ(std::signbit(fast), std::signbit(full)) << text;
    EXPECT_EQ(fast, full) << text;
    EXPECT_EQ(readReal(text), fast) << text;
  }
  // The loop above lets the fast path decline any row, so these pin which it must take: 15 digits
  // pass, while a 16th, an exponent, an x or a lone point does not.
  double value = 0;
  EXPECT_TRUE(readPlainDecimal("123456789012345", value));
  EXPECT_FALSE(readPlainDecimal("1234567890123456", value));
  EXPECT_FALSE(readPlainDecimal("1e3", value));
  EXPECT_FALSE(readPlainDecimal("0x1", value));
  EXPECT_FALSE(readPlainDecimal(".", value));
}

TEST(ReadPlainDecimalTest, RandomDecimalsMatchFromChars) {
  std::uint64_t seed = 88172645463325252u;
  // A xorshift generator from a fixed seed, so each run tests the same texts. The state must start
  // non-zero, or it would stay zero.
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(next() % 15);
    std::string text = next() % 2 ? "-" : "";
    // From 0 to digits. With three digits, 0 gives ".123" and 3 gives "123", as d never reaches 3
    // and no point is written.
    const int point = static_cast<int>(next() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + next() % 10);
    }
    double fast = 0;
    ASSERT_TRUE(readPlainDecimal(text, fast)) << text;
    double full = 0;
    // The magnitude is read without its sign, which is put back below, the way readFull does it.
    const char* begin = text.data() + (text[0] == '-' ? 1 : 0);
    std::from_chars(begin, text.data() + text.size(), full);
    if (text[0] == '-') full = -full;
    ASSERT_EQ(fast, full) << text;
  }
}

}  // namespace
}  // namespace formtext
