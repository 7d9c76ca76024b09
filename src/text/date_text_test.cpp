/*
 * Checks the written dates byte for byte against the header's examples and against hand-built
 * strings around each era's start. Fixed sources keep the results independent of the day the tests
 * run; only the last test reads the real clock, so it checks a range of years instead of an exact
 * text.
 */
#include "text/date_text.h"
#include "fixed_date.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace formtext {
namespace {

TEST(MakeDateTextTest, WritesYearMonthDayWithoutLeadingZeros) {
  EXPECT_EQ(makeDateText(fixedDate({2027, 1, 5})).view(), "2027-1-5");
  EXPECT_EQ(makeDateText(fixedDate({2026, 12, 24})).view(), "2026-12-24");
  // The lowest int, the longest year there can be, is spelled as a subtraction because 2147483648
  // does not fit in an int.
  EXPECT_EQ(makeDateText(fixedDate({-2147483647 - 1, 12, 31})).view(), "-2147483648-12-31");
}

// Every style, on the two dates of the table.
TEST(DateStyleTest, EveryStyleWritesItsExamples) {
  for (const DateStyleInfo& info : kDateStyles) {
    SCOPED_TRACE(info.name);
    EXPECT_EQ(formatDate({2026, 12, 23}, info.style).view(), info.example);
    EXPECT_EQ(formatDate({2027, 1, 5}, info.style).view(), info.secondExample);
    EXPECT_EQ(dateStyleNamed(info.name), info.style);
    // Comparing addresses shows that the lookup returns the table's own row, which a fallback to
    // the first row would fail for every other style.
    EXPECT_EQ(&dateStyleInfo(info.style), &info);
  }
  EXPECT_EQ(dateStyleNamed("WAREKI"), DateStyle::kWareki);
  EXPECT_EQ(dateStyleNamed("reiwa"), std::nullopt);
  EXPECT_EQ(dateStyleNamed(""), std::nullopt);
  // Two-byte characters count once among the characters.
  EXPECT_EQ(formatDate({2026, 12, 23}, DateStyle::kWareki).characters(), 10u);
  EXPECT_EQ(formatDate({2026, 12, 23}, DateStyle::kIso).characters(), 10u);
  // 2027年1月5日 has six digits and three two-byte characters: 9 characters in 12 bytes.
  EXPECT_EQ(formatDate({2027, 1, 5}, DateStyle::kKanji).characters(), 9u);
}

// Each era's first day and the day before it, in both Japanese styles.
TEST(DateStyleTest, EraBoundariesOnBothSides) {
  // Kept as separate strings because a hex escape takes in any hex digits that follow it: a "5"
  // written straight after \x61 would become part of that escape.
  const std::string reiwa = "\x97\xDF\x98\x61", heisei = "\x95\xBD\x90\xAC",
                    showa = "\x8F\xBA\x98\x61", gan = "\x8C\xB3", year = "\x94\x4E",
                    month = "\x8C\x8E", day = "\x93\xFA";
  // The 2020 row shows the era year changing on 1 January, not on the era's anniversary; 昭和 64 is
  // 1989 - 1926 + 1.
  const struct {
    CivilDate date;
    std::string wareki, warekiShort;
  } table[] = {
      {{2019, 5, 1}, reiwa + gan + year + "5" + month + "1" + day, "R1.5.1"},
      {{2019, 4, 30}, heisei + "31" + year + "4" + month + "30" + day, "H31.4.30"},
      {{2020, 1, 1}, reiwa + "2" + year + "1" + month + "1" + day, "R2.1.1"},
      {{1989, 1, 8}, heisei + gan + year + "1" + month + "8" + day, "H1.1.8"},
      {{1989, 1, 7}, showa + "64" + year + "1" + month + "7" + day, "S64.1.7"},
      {{1926, 12, 25}, showa + gan + year + "12" + month + "25" + day, "S1.12.25"},
      // Before the oldest era: the kanji style, in both.
      {{1926, 12, 24},
       "1926" + year + "12" + month + "24" + day,
       "1926" + year + "12" + month + "24" + day},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.date.year) + "-" + std::to_string(row.date.month) + "-" +
                 std::to_string(row.date.day));
    EXPECT_EQ(formatDate(row.date, DateStyle::kWareki).view(), row.wareki);
    EXPECT_EQ(formatDate(row.date, DateStyle::kWarekiShort).view(), row.warekiShort);
  }
  EXPECT_EQ(eraOf({1926, 12, 24}), nullptr);
  EXPECT_EQ(eraOf({2019, 5, 1})->letter, 'R');
}

TEST(MakeDateTextTest, AClockThatCannotBeReadFails) {
  DateSource broken = [](CivilDate&) { return false; };
  EXPECT_THROW(makeDateText(broken), StepFailure);
}

TEST(MakeDateTextTest, TheLocalClockGivesTodaysYear) {
  // The year as the C library sees it, taken around the call.
  const std::time_t before = std::time(nullptr);
  // Copied into a string because the view points into a temporary DateText that is gone after this
  // statement.
  const std::string text(makeDateText(localClock()).view());
  const std::time_t after = std::time(nullptr);
  const int year = std::stoi(text.substr(0, text.find('-')));
  // gmtime gives UTC while the text holds the local date, so around New Year the two years can
  // differ by one; the bounds allow that on both sides.
  const int low = std::gmtime(&before)->tm_year + 1900 - 1;
  const int high = std::gmtime(&after)->tm_year + 1900 + 1;
  EXPECT_GE(year, low);
  EXPECT_LE(year, high);
  EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 2);
}

}  // namespace
}  // namespace formtext
