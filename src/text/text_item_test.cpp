#include "text/text_item.h"

#include <gtest/gtest.h>

#include "text/numbers.h"

namespace formtext {
namespace {

// Glyphs, for readable expectations.
#define RADIO "\x81\x9B"
#define SELECTED "\x81\x9B^o\x81\x9C"
#define DOT "\x81\x9C"
#define BOX_OFF "\x81\xA0"
#define BOX_ON "\x81\xA1"

class TextItemTest : public ::testing::Test {
 protected:
  TextItemTest() : workspace(fixedDate({2027, 1, 5})) {
    header.widthTable = {"hcw", "2", "3", "4"};
    header.spacingTable = {"hcd", "0.5", "1", "1.5"};
  }

  std::string rewrite(std::string line) {
    rewriteTextItem(line, header, state, label, workspace);
    return line;
  }

  ExchangeHeader header;
  TextState state;
  StepLabel label;
  TextWorkspace workspace;
};

TEST_F(TextItemTest, TheOverviewRun) {
  header.clickX = 3.4;
  EXPECT_EQ(rewrite("ch 0 0 20 0 \"" RADIO "A" RADIO "B"),
            "ch 0 0 20 0 \"" SELECTED "A" RADIO "B");
  EXPECT_EQ(label.step(), Step::kJoinCells);
}

TEST_F(TextItemTest, OnlyTextItemsAreRewritten) {
  header.clickX = 100;
  for (std::string line : {"ch" RADIO "[]", "chx 0 0 0 0 \"" RADIO, "cn1",
                           "CH 0 0 0 0 \"" RADIO "[]", "hq", ""}) {
    EXPECT_EQ(rewrite(line), line);
    EXPECT_EQ(label.step(), Step::kTextItemSearch);
  }
}

TEST_F(TextItemTest, EveryEmptyBracketPairGetsTheDate) {
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"from [] to []"),
            "ch 0 0 0 0 \"from [2027-1-5] to [2027-1-5]");
  EXPECT_EQ(label.step(), Step::kGlyphSearch);  // no glyph: stops there
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"[x] ["), "ch 0 0 0 0 \"[x] [");
  EXPECT_EQ(label.step(), Step::kGlyphSearch);
  // ー] is one character and a bracket, not a pair.
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"\x81\x5B]"), "ch 0 0 0 0 \"\x81\x5B]");
}

TEST_F(TextItemTest, TheDateTakesPartInTheLayout) {
  // "[2027-1-5]" is 10 bytes: the check box after it stands at 10 * 2 / 2 +
  // 10 * 0.5 = 15, so a click at 15.1 hits it and one at 15 does not.
  header.clickX = 15.1;
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"[]" BOX_OFF),
            "ch 0 0 0 0 \"[2027-1-5]" BOX_ON);
  header.clickX = 15;
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"[]" BOX_OFF),
            "ch 0 0 0 0 \"[2027-1-5]" BOX_OFF);
}

TEST_F(TextItemTest, DotAloneIsNoForm) {
  header.clickX = 100;
  std::string line = "ch 0 0 0 0 \"" DOT "^o" DOT;
  EXPECT_EQ(rewrite(line), line);
}

TEST_F(TextItemTest, MarkersGoAndTheClickSelectsAgain) {
  // Clicked on the check box: it flips and the radio button loses its
  // selection, as nothing selects it again.
  header.clickX = 5;
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"" SELECTED BOX_OFF),
            "ch 0 0 0 0 \"" RADIO BOX_ON);
  // No click record: every marker goes, nothing flips.
  header.clickX = -100000;
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"" SELECTED "a" SELECTED BOX_ON),
            "ch 0 0 0 0 \"" RADIO "a" RADIO BOX_ON);
  // ／o● is a character and two more, not a marker.
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"\x81\x5Eo" DOT BOX_ON),
            "ch 0 0 0 0 \"\x81\x5Eo" DOT BOX_ON);
}

TEST_F(TextItemTest, AlignmentMovesTheHead) {
  // Extent 20: alignment 1 starts the text at 10 - 10 = 0, 2 at -10.
  const struct {
    double alignment, click;
    std::string_view expected;
  } table[] = {
      {0, 10.1, "cv 10 0 20 0 \"" SELECTED RADIO},
      {0, 10, "cv 10 0 20 0 \"" RADIO RADIO},
      {1, 2.6, "cv 10 0 20 0 \"" RADIO SELECTED},
      {2, -7.4, "cv 10 0 20 0 \"" RADIO SELECTED},
  };
  header.clickX = 0;
  for (const auto& row : table) {
    state.alignment = row.alignment;
    header.clickX = row.click;
    EXPECT_EQ(rewrite("cv 10 0 20 0 \"" RADIO RADIO), row.expected)
        << row.alignment;
  }
}

TEST_F(TextItemTest, WithoutAQuoteTheWholeLineIsLaidOut) {
  // "ch 0 0 0 0 " is 11 bytes: the check box stands at 11 + 11 * 0.5.
  header.clickX = 16.6;
  EXPECT_EQ(rewrite("ch 0 0 0 0 " BOX_OFF), "ch 0 0 0 0 " BOX_ON);
  header.clickX = 16.5;
  EXPECT_EQ(rewrite("ch 0 0 0 0 " BOX_OFF), "ch 0 0 0 0 " BOX_OFF);
}

TEST_F(TextItemTest, HeadXWordsMustRead) {
  for (std::string line : {"ch x 0 0 0 \"" RADIO, "ch 0 0 x 0 \"" RADIO,
                           "ch 0 0 \"" RADIO}) {
    EXPECT_THROW(rewrite(line), ConversionError) << line;
    EXPECT_EQ(label.step(), Step::kHeadX);
  }
}

TEST(ApplyStateRecordTest, ClassAndAlignmentRecords) {
  TextState state;
  StepLabel label;
  EXPECT_EQ(state.classLine, "cn1");
  applyStateRecord("cn\"x", state, label);
  EXPECT_EQ(state.classLine, "cn1");
  EXPECT_EQ(label.step(), Step::kNone);
  applyStateRecord("cn", state, label);
  EXPECT_EQ(state.classLine, "cn");
  EXPECT_EQ(label.step(), Step::kClassRecord);
  applyStateRecord("cn2 x", state, label);
  EXPECT_EQ(state.classLine, "cn2 x");

  const std::pair<std::string_view, double> alignments[] = {
      {"cc0", 0}, {"cc1", 1}, {"cc2", 2}, {"cc3", 0}, {"cc4", 1}, {"cc95", 0}};
  for (const auto& [line, alignment] : alignments) {
    applyStateRecord(line, state, label);
    EXPECT_EQ(state.alignment, alignment) << line;
  }
  for (std::string_view line : {"cc", "cc ", "cc-", "cc+", "ccx"}) {
    EXPECT_THROW(applyStateRecord(line, state, label), ConversionError) << line;
  }
  EXPECT_EQ(label.step(), Step::kClassRecord);  // no label of its own
}

TEST(SelectMetricsTest, TablesOrTheRecordItself) {
  ExchangeHeader header;
  header.widthTable = {"hcw", "2", "3"};
  header.spacingTable = {"hcd", "0.5", "1"};
  TextMetrics m = selectMetrics("cn1", header);
  EXPECT_EQ(m.charWidth, 2);
  EXPECT_EQ(m.charSpacing, 0.5);
  m = selectMetrics("cn23", header);  // one byte: class 2
  EXPECT_EQ(m.charWidth, 3);
  EXPECT_EQ(m.charSpacing, 1);
  m = selectMetrics("cn0 7.5 x 0.25 y", header);
  EXPECT_EQ(m.charWidth, 7.5);
  EXPECT_EQ(m.charSpacing, 0.25);
  // No class byte, no digit, no entry for the class, or cn0 words missing.
  for (std::string_view line : {"cn", "cnx", "cn3", "cn9", "cn0", "cn0 1 2"}) {
    EXPECT_THROW(selectMetrics(line, header), ConversionError) << line;
  }
  EXPECT_THROW(selectMetrics("cn1", ExchangeHeader{}), ConversionError);
  header.spacingTable = {"hcd"};
  EXPECT_THROW(selectMetrics("cn1", header), ConversionError);
}

}  // namespace
}  // namespace formtext
