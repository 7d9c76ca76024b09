#include "text/date_text.h"

#include <ctime>

#include <gtest/gtest.h>

namespace formtext {
namespace {

TEST(MakeDateTextTest, WritesYearMonthDayWithoutLeadingZeros) {
  EXPECT_EQ(makeDateText(fixedDate({2027, 1, 5})).view(), "2027-1-5");
  EXPECT_EQ(makeDateText(fixedDate({2026, 12, 24})).view(), "2026-12-24");
  EXPECT_EQ(makeDateText(fixedDate({-2147483647 - 1, 12, 31})).view(), "-2147483648-12-31");
}

TEST(MakeDateTextTest, AClockThatCannotBeReadFails) {
  DateSource broken = [](CivilDate&) { return false; };
  EXPECT_THROW(makeDateText(broken), StepFailure);
}

TEST(MakeDateTextTest, TheLocalClockGivesTodaysYear) {
  // The year as the C library sees it, taken around the call.
  const std::time_t before = std::time(nullptr);
  const std::string text(makeDateText(localClock()).view());
  const std::time_t after = std::time(nullptr);
  const int year = std::stoi(text.substr(0, text.find('-')));
  const int low = std::gmtime(&before)->tm_year + 1900 - 1;
  const int high = std::gmtime(&after)->tm_year + 1900 + 1;
  EXPECT_GE(year, low);
  EXPECT_LE(year, high);
  EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 2);
}

}  // namespace
}  // namespace formtext
