/*
 * Checks how state records and header tables steer the rewrite of a text item, from the choice of
 * metrics to the bytes written. The fixture keeps one header, state, label and context for a whole
 * test, so a class record taken in one call shapes the rewrites after it, and a date once made is
 * used again. Tests set the click x directly, pass a line through the rewrite and compare the
 * whole line that comes back. The step label is compared too, since it tells how far a rewrite got
 * or where it failed.
 */
#include "text/text_item.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "fixed_date.h"
#include "text/numbers.h"
#include "text/text_bytes.h"

namespace formtext {
namespace {

// Kept as literals of their own because a hex escape takes in every hex digit that follows:
// "\x9BA" would be one escape, while RADIO "A" ends the escape before the literals are joined.
#define RADIO "\x81\x9B"
#define SELECTED "\x81\x9B^o\x81\x9C"
#define DOT "\x81\x9C"
#define BOX_OFF "\x81\xA0"
#define BOX_ON "\x81\xA1"

using Table = std::vector<std::string>;

// cn, cc -------------------------------------------------------------------

TEST(StateRecordsTest, ClassAndAlignmentRecords) {
  TextState state;
  StepLabel label;
  EXPECT_EQ(state.classLine, "cn1");
  EXPECT_FALSE(applyStateRecord("cn\"x", state, label));
  EXPECT_EQ(state.classLine, "cn1");
  EXPECT_EQ(label.step(), Step::kNone);
  // A bare "cn" is taken as a record although it names no class; it fails only when metrics are
  // selected from it.
  EXPECT_TRUE(applyStateRecord("cn", state, label));
  EXPECT_EQ(state.classLine, "cn");
  EXPECT_EQ(label.step(), Step::kClassRecord);
  EXPECT_TRUE(applyStateRecord("cn2 x", state, label));
  EXPECT_EQ(state.classLine, "cn2 x");

  // Only the third byte counts: cc4 gives 4 % 3 = 1, and cc95 reads the 9 alone, 9 % 3 = 0.
  const std::pair<std::string_view, double> alignments[] = {{"cc0", 0}, {"cc1", 1}, {"cc2", 2},
                                                            {"cc3", 0}, {"cc4", 1}, {"cc95", 0}};
  for (const auto& [line, alignment] : alignments) {
    // False although the state changed: true is kept for class records, after which the caller
    // must drop the metrics it holds.
    EXPECT_FALSE(applyStateRecord(line, state, label));
    EXPECT_EQ(state.alignment, alignment) << line;
  }
  for (std::string_view line : {"cc", "cc ", "cc-", "cc+", "ccx"}) {
    EXPECT_THROW(applyStateRecord(line, state, label), StepFailure) << line;
  }
  // The label is still the one set by "cn2 x", so a bad alignment record fails under the label of
  // an earlier step.
  EXPECT_EQ(label.step(), Step::kClassRecord);  // no label of its own

  // Other lines change nothing.
  for (std::string_view line : {"", "c", "ch 1 0 0 0 \"cn", "cv cc", "cx", "nc", "hq", "cn\"x"}) {
    const TextState before = state;
    EXPECT_FALSE(applyStateRecord(line, state, label));
    EXPECT_EQ(state.classLine, before.classLine) << line;
    EXPECT_EQ(state.alignment, before.alignment) << line;
  }
}

TEST(StateRecordsTest, MetricsFromTheTablesOrTheRecordItself) {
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
  // In order: no third byte, no digit, entry 3 in tables that end at 2, entry 9 likewise, then
  // words 1 and 3 both empty, and last word 3 alone empty.
  for (std::string_view line : {"cn", "cnx", "cn3", "cn9", "cn0", "cn0 1 2"}) {
    EXPECT_THROW(selectMetrics(line, header), StepFailure) << line;
  }
  EXPECT_THROW(selectMetrics("cn1", ExchangeHeader{}), StepFailure);
  // The width still reads as 2, but entry 1 is past the end of a table that has only its key word,
  // so one good table is not enough.
  header.spacingTable = {"hcd"};
  EXPECT_THROW(selectMetrics("cn1", header), StepFailure);
}

// ch, cv -------------------------------------------------------------------

class TextItemTest : public ::testing::Test {
 protected:
  TextItemTest() {
    header.widthTable = {"hcw", "2", "3", "4"};
    header.spacingTable = {"hcd", "0.5", "1", "1.5"};
  }

  // Returns the line itself where the rewrite declines it, as nothing was written then. The inner
  // block ends the sink's life before out is read.
  std::string rewrite(std::string_view line) {
    std::string out;
    {
      StringSink sink(out);
      rewriteTextItem(PaddedText(line), header, state, label, context, sink, &result);
    }
    return result.textItem ? out : std::string(line);
  }

  // A state record, as pass two takes it.
  void record(std::string_view line) {
    // Without classChanged the context would go on using the metrics of the class before. An
    // alignment record returns false and needs no reset, as the metrics do not depend on it.
    if (applyStateRecord(line, state, label)) context.classChanged();
  }

  ExchangeHeader header;
  TextState state;
  StepLabel label;
  ItemContext context{fixedDate({2027, 1, 5})};
  ItemResult result;
};

TEST_F(TextItemTest, TheOverviewRun) {
  header.clickX = 3.4;
  EXPECT_EQ(rewrite("ch 0 0 20 0 \"" RADIO "A" RADIO "B"), "ch 0 0 20 0 \"" SELECTED "A" RADIO "B");
  EXPECT_EQ(label.step(), Step::kJoinCells);
  EXPECT_TRUE(result.form);
  EXPECT_EQ(result.hit.cell, 0u);
  EXPECT_EQ(result.layout.metrics.charWidth, 2);
}

TEST_F(TextItemTest, OnlyTextItemsAreRewritten) {
  header.clickX = 100;
  for (std::string line :
       {"ch" RADIO "[]", "chx 0 0 0 0 \"" RADIO, "cn1", "CH 0 0 0 0 \"" RADIO "[]", "hq", ""}) {
    EXPECT_EQ(rewrite(line), line);
    // This is the telling check, since the helper hands back the same line whenever the rewrite
    // declines it.
    EXPECT_FALSE(result.textItem);
    EXPECT_EQ(label.step(), Step::kTextItemSearch);
  }
}

TEST_F(TextItemTest, EveryEmptyBracketPairGetsTheOneDateOfTheRun) {
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"from [] to []"), "ch 0 0 0 0 \"from [2027-1-5] to [2027-1-5]");
  EXPECT_EQ(label.step(), Step::kGlyphSearch);  // no glyph: stops there
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"[x] ["), "ch 0 0 0 0 \"[x] [");
  // ー] is one character and a bracket, not a pair.
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"\x81\x5B]"), "ch 0 0 0 0 \"\x81\x5B]");
  // The date is made once: a clock that stops working later is not asked.
  int asked = 0;
  ItemContext counting([&asked](CivilDate& date) {
    date = {2027, 1, 5};
    return ++asked == 1;
  });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(counting.date(label), "2027-1-5");
  EXPECT_EQ(asked, 1);
}

TEST_F(TextItemTest, AClockThatCannotBeReadFailsTheItem) {
  ItemContext broken([](CivilDate&) { return false; });
  std::string out;
  StringSink sink(out);
  EXPECT_THROW(
      rewriteTextItem(PaddedText("ch 0 0 0 0 \"[]"), header, state, label, broken, sink, &result),
      StepFailure);
  // The date step sets its own label over that of the bracket search, and the exception leaves
  // before any byte goes to the sink.
  EXPECT_EQ(label.step(), Step::kGetDate);
}

// An item's answer is the same whether it fits the buffer's free bytes or
// not, and whether its line is short or longer than the blocks the marks
// keep: dates in, markers out, the click's glyph flipped.
TEST_F(TextItemTest, TheAnswerIsTheSameInEveryBuffer) {
  header.clickX = 1e9;  // right of every glyph: the last is hit
  for (std::size_t repeats : {1u, 3u, 60u}) {
    std::string line = "ch 0 0 0 0 \"", expected = line;
    for (std::size_t k = 0; k < repeats; ++k) {
      line += SELECTED "[]" BOX_OFF;
      // Only the box of the last repeat flips; the click selects one glyph, while the markers go
      // from all the repeats.
      expected += k + 1 < repeats ? RADIO "[2027-1-5]" BOX_OFF : RADIO "[2027-1-5]" BOX_ON;
    }
    // The head is 12 bytes and a rewritten repeat 14, so one repeat (26 bytes) already overflows
    // 16, three (54) fit in 70, and sixty (852) overflow 333 but fit in the largest.
    for (std::size_t capacity : {16u, 70u, 333u, 1u << 16}) {
      std::string out;
      {
        StringSink sink(out, capacity);
        sink.write("<");
        ASSERT_TRUE(rewriteTextItem(PaddedText(line), header, state, label, context, sink));
        sink.write(">");
      }
      EXPECT_EQ(out, "<" + expected + ">") << repeats << " in " << capacity;
    }
  }
}

// Markers come off only in a form, and ● does not make one, so the "^o●" here stays and the click
// has nothing to flip.
TEST_F(TextItemTest, DotAloneIsNoForm) {
  header.clickX = 100;
  std::string line = "ch 0 0 0 0 \"" DOT "^o" DOT;
  EXPECT_EQ(rewrite(line), line);
  EXPECT_FALSE(result.form);
}

TEST_F(TextItemTest, MarkersGoAndTheClickSelectsAgain) {
  // The old marker takes up no room: the box stands at 2 + 0.5 = 2.5, left of the click, and is
  // flipped in place of the ○ selected before.
  header.clickX = 5;
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"" SELECTED BOX_OFF), "ch 0 0 0 0 \"" RADIO BOX_ON);
  header.clickX = -100000;
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"" SELECTED "a" SELECTED BOX_ON),
            "ch 0 0 0 0 \"" RADIO "a" RADIO BOX_ON);
  // ／o● is a character and two more, not a marker.
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"\x81\x5Eo" DOT BOX_ON), "ch 0 0 0 0 \"\x81\x5Eo" DOT BOX_ON);
}

// With x 10 and extent 20 the head is 10, 10 - 20 / 2 = 0 or 10 - 40 / 2 = -10 for alignments 0, 1
// and 2. The second glyph is 2.5 further on, so 2.6 and -7.4 just reach it. A click exactly on a
// glyph's x, as in the second row, does not hit it.
TEST_F(TextItemTest, AlignmentMovesTheHead) {
  const struct {
    double alignment, click;
    std::string_view expected;
  } table[] = {
      {0, 10.1, "cv 10 0 20 0 \"" SELECTED RADIO},
      {0, 10, "cv 10 0 20 0 \"" RADIO RADIO},
      {1, 2.6, "cv 10 0 20 0 \"" RADIO SELECTED},
      {2, -7.4, "cv 10 0 20 0 \"" RADIO SELECTED},
  };
  for (const auto& row : table) {
    state.alignment = row.alignment;
    header.clickX = row.click;
    EXPECT_EQ(rewrite("cv 10 0 20 0 \"" RADIO RADIO), row.expected) << row.alignment;
  }
}

TEST_F(TextItemTest, MetricsFollowTheClassRecords) {
  header.clickX = 3;  // the second ○ stands at 2 + 0.5 in class 1, 3 + 1 in class 2
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"" RADIO RADIO), "ch 0 0 0 0 \"" RADIO SELECTED);
  record("cn2");
  EXPECT_EQ(rewrite("ch 0 0 0 0 \"" RADIO RADIO), "ch 0 0 0 0 \"" SELECTED RADIO);
  // The record itself is accepted; class 7 fails at the next form, where the metrics are first
  // needed and the tables end at entry 3.
  record("cn7");
  EXPECT_THROW(rewrite("ch 0 0 0 0 \"" RADIO), StepFailure);
  EXPECT_EQ(label.step(), Step::kMetrics);
}

// The third line has too few numbers, so its word 3 is the quote and the glyph. In the fourth,
// "[]" opens word 1 and leaves no number before it.
TEST_F(TextItemTest, HeadXWordsMustRead) {
  for (std::string line :
       {"ch x 0 0 0 \"" RADIO, "ch 0 0 x 0 \"" RADIO, "ch 0 0 \"" RADIO, "ch [] 0 0 0 \"" RADIO}) {
    EXPECT_THROW(rewrite(line), StepFailure) << line;
    EXPECT_EQ(label.step(), Step::kHeadX);
  }
  // A word that reads up to its "[]" reads the same once the date is in.
  header.clickX = 16;
  EXPECT_EQ(rewrite("ch 5[] 0 0 0 \"" RADIO), "ch 5[2027-1-5] 0 0 0 \"" SELECTED);
}

// The head x is x0 - (extent * alignment) / 2 of words 1 and 3, bit for
// bit (the sign of a zero counts), or the failure of a word that does not
// read.
TEST(HeadXTest, WordsOneAndThreeGiveTheHead) {
  // The rows cover tabs and "\r" as separators, exponents and hexadecimal (16 - 8 / 2 = 12), and
  // numbers that end at "[" (5 - 6 = -1). In the last zero row -5 * 0 is -0, and 0 - (-0) gives
  // +0.
  const struct {
    const char* line;
    double alignment, x;
  } table[] = {
      {"ch 12.5 40 30 0 \"a", 0, 12.5}, {"cv\t-3.25  x\t\t7 0", 1, -6.75},
      {"ch 1e2 0 2e1 0", 2, 80},        {"ch 0x10 0 0x1p3", 1, 12},
      {"ch 5[] 0 6[] 0", 2, -1},        {"ch -0 0 5 0", 0, -0.0},
      {"ch 0 0 -5 0", 0, 0.0},          {"ch 1\r 2 3\r", 2, -2},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.line);
    const double x = readHeadX(row.line, row.alignment);
    // Compared as bits because -0.0 == 0.0 holds for doubles and would hide a changed sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(row.x));
  }
  // Kept out of the table, as a NaN has many bit patterns and never equals itself.
  EXPECT_TRUE(std::isnan(readHeadX("ch nan 0 inf", 0)));
  // Missing words arrive as empty views, so a line that is too short fails in the same way as a
  // word that is no number.
  for (const char* line : {"ch 1 2", "ch", "ch ", "ch - 0 1", "ch x 0 1 0", "ch 1 0 y 0"}) {
    EXPECT_THROW(readHeadX(line, 0), StepFailure) << line;
  }
}

// hq -----------------------------------------------------------------------

}  // namespace
}  // namespace formtext
