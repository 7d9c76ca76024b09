/*
 * Checks pass one's reading of header records and pass two's answer to the query line. The record
 * tests feed lines in order to one header and one label, so they also show what a later record
 * does to an earlier one.
 */
#include "exchange/header_records.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace formtext {
namespace {

#define RADIO "\x81\x9B"

using Table = std::vector<std::string>;

// hp1ch, hcw, hcd ----------------------------------------------------------

ExchangeHeader readAll(std::initializer_list<std::string_view> lines) {
  ExchangeHeader header;
  StepLabel label;
  for (std::string_view line : lines) readHeaderRecord(line, header, label);
  return header;
}

// Neither line matches a header key, so the header keeps the values it was built with.
TEST(HeaderRecordsTest, DefaultsWithoutRecords) {
  ExchangeHeader header = readAll({"ch 0 0 0 0 \"" RADIO, "hq"});
  EXPECT_EQ(header.clickX, -100000);
  EXPECT_FALSE(header.clickRecord);
  EXPECT_TRUE(header.widthTable.empty());
  EXPECT_TRUE(header.spacingTable.empty());
}

// The second click replaces 12.5 with 7, while the second "hcw" line adds its fields, key
// included, behind the first line's four.
TEST(HeaderRecordsTest, LaterClickOverridesAndTablesAppend) {
  ExchangeHeader header =
      readAll({"hp1ch 12.5 30", "hcw 2.5 3 3.5", "hcd 0.5 1", "hp1ch 7 1", "hcw 4"});
  EXPECT_EQ(header.clickX, 7);
  EXPECT_TRUE(header.clickRecord);
  EXPECT_EQ(header.widthTable, (Table{"hcw", "2.5", "3", "3.5", "hcw", "4"}));
  EXPECT_EQ(header.spacingTable, (Table{"hcd", "0.5", "1"}));
  // A real click at the default x is still a click record.
  EXPECT_TRUE(readAll({"hp1ch -100000"}).clickRecord);
}

// Keys are compared as prefixes with case: "hp1chX 4" still reads word 1 as the click, but a bare
// "hcw" lacks the blank its key ends in and adds nothing.
TEST(HeaderRecordsTest, KeysMatchTheFirstBytesExactly) {
  ExchangeHeader header =
      readAll({"hcw", "hcw  2.5", "hcdX 1", "hp1chX 4", "hp1c 9", "hc", "Hcw 1"});
  EXPECT_EQ(header.widthTable, (Table{"hcw", "", "2.5"}));  // two blanks
  EXPECT_EQ(header.spacingTable, (Table{"hcdX", "1"}));
  EXPECT_EQ(header.clickX, 4);
  for (std::string_view line : {"hp1ch", "hcw ", "hcd", "hcdX"}) EXPECT_TRUE(isHeaderRecord(line));
  for (std::string_view line : {"hcw", "hp1c", "ch 0", "hq"}) EXPECT_FALSE(isHeaderRecord(line));
}

TEST(HeaderRecordsTest, AClickWithoutANumberFailsUnderItsLabel) {
  // The number is missing, is no number, or is too large for a double.
  for (std::string_view line : {"hp1ch", "hp1ch ", "hp1ch x 1", "hp1ch 1e999"}) {
    ExchangeHeader header;
    StepLabel label;
    EXPECT_THROW(readHeaderRecord(line, header, label), StepFailure) << line;
    EXPECT_EQ(label.step(), Step::kClickRecord);
  }
  ExchangeHeader header;
  StepLabel label;
  // A line that matches no key still passes through all three labels and stops at the last.
  readHeaderRecord("anything", header, label);
  EXPECT_EQ(label.step(), Step::kSpacingRecord);
}

TEST(QueryTest, OnlyTheWholeLineHqIsAnswered) {
  EXPECT_EQ(answerQuery("hq"), "hd");
  for (std::string_view line : {"hq ", "hqx", "hd", "", "h"}) EXPECT_EQ(answerQuery(line), line);
}

}  // namespace
}  // namespace formtext
