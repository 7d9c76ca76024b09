#include "text/date_text.h"

#include <gtest/gtest.h>

#include "text/numbers.h"

namespace formtext {
namespace {

TEST(MakeDateTextTest, WritesYearMonthDayWithoutLeadingZeros) {
  EXPECT_EQ(makeDateText(fixedDate({2027, 1, 5})), "2027-1-5");
  EXPECT_EQ(makeDateText(fixedDate({2026, 12, 24})), "2026-12-24");
}

TEST(MakeDateTextTest, AClockThatCannotBeReadFails) {
  DateSource broken = [](CivilDate&) { return false; };
  EXPECT_THROW(makeDateText(broken), ConversionError);
}

TEST(MakeDateTextTest, TheLocalClockGivesAPlausibleDate) {
  std::string text = makeDateText(localClock());
  EXPECT_GE(text.size(), 8u);
  EXPECT_EQ(text.substr(0, 2), "20");
}

}  // namespace
}  // namespace formtext
