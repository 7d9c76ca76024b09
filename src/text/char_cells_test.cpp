#include "text/char_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "boundary_search.h"

#include "text/text_bytes.h"

namespace formtext {
namespace {

#define RADIO "\x81\x9B"
#define SELECTED "\x81\x9B^o\x81\x9C"

// As the tool does it: one LineMarks for the line, the walk for the hit
// and the join.
std::string rewrite(std::string_view line, std::string_view date, const FormLayout& layout,
                    double click) {
  std::string out;
  const PaddedText padded(line);
  const LineMarks marks(padded);
  joinCells(marks, date, true, toggleAtClick(marks, layout, click),
            [&out](std::string_view piece) { out.append(piece); });
  return out;
}

// Visiting the cells from the last, the first glyph whose left x lies
// strictly left of clickX; kNoCell when there is none: the rules' scan.
std::size_t clickedCell(const std::vector<CharCell>& cells, double clickX) {
  for (std::size_t i = cells.size(); i-- > 0;) {
    if (glyphOf(cells[i].bytes) != nullptr && clickX > cells[i].leftX) return i;
  }
  return kNoCell;
}

// The rules step by step: dates stamped, markers removed, one cell per
// character, the scan from the end, the cells joined.
std::string byTheRules(std::string_view line, std::string_view date, const FormLayout& layout,
                       double click) {
  std::string stamp = "[";
  stamp.append(date).append("]");
  std::string text = replaceAll(line, "[]", stamp);
  text = replaceAll(text, kSelectedMarker, "");
  const std::size_t quote = text.find('"');
  const std::size_t s = quote == std::string::npos ? 0 : quote + 1;
  const std::vector<CharCell> cells = layoutCells(text, s, layout.metrics, layout.headX);
  const std::size_t hit = clickedCell(cells, click);
  std::string out = text.substr(0, s);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    out += i == hit ? glyphOf(cells[i].bytes)->flipped : cells[i].bytes;
  }
  return out;
}

// The characters of a date, two-byte ones counted once.
std::size_t charactersOf(std::string_view date) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < date.size(); ++n) i += charLengthAt(date, i);
  return n;
}

FormLayout layoutFor(std::string_view line, double w, double d, double head,
                     std::string_view date = {}) {
  FormLayout layout;
  const std::size_t quote = line.find('"');
  layout.textStart = quote == std::string_view::npos ? 0 : quote + 1;
  layout.metrics = {w, d};
  layout.headX = head;
  layout.dateLength = date.size();
  layout.dateCharacters = charactersOf(date);
  return layout;
}

TEST(CharCellsTest, LaysOutTwoByteAndOneByteCharacters) {
  // ○A○B after 'ch "': cells at 0, 2.5, 4 and 6.5 with W 2 and D 0.5.
  const std::string line =
      "ch \"\x81\x9B"
      "A\x81\x9B"
      "B";
  const std::vector<CharCell> cells = layoutCells(line, 4, {2, 0.5}, 0);
  ASSERT_EQ(cells.size(), 4u);
  const double left[] = {0, 2.5, 4, 6.5};
  const std::string_view bytes[] = {"\x81\x9B", "A", "\x81\x9B", "B"};
  for (std::size_t m = 0; m < 4; ++m) {
    EXPECT_EQ(cells[m].leftX, left[m]);
    EXPECT_EQ(cells[m].bytes, bytes[m]);
  }
  EXPECT_EQ(clickedCell(cells, 3.4), 0u);
  EXPECT_EQ(clickedCell(cells, 4.1), 2u);
  EXPECT_EQ(clickedCell(cells, 0), kNoCell);
}

TEST(CharCellsTest, ALoneLeadByteAtTheEndIsACellOfItsOwn) {
  const std::vector<CharCell> cells = layoutCells("A\x81", 0, {2, 0}, 0);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1].bytes, "\x81");
  EXPECT_EQ(cells[1].leftX, 1);
  EXPECT_TRUE(layoutCells("", 0, {2, 0}, 0).empty());
}

TEST(CharCellsTest, TheClickFlipsTheLastGlyphLeftOfIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::string_view text;
    double d, head, click;
    std::string_view expected;
  } table[] = {
      // ○A○B with W 2, D 0.5: cells at 0, 2.5, 4 and 6.5.
      {RADIO "A" RADIO "B", 0.5, 0, 3.4, SELECTED "A" RADIO "B"},
      {RADIO "A" RADIO "B", 0.5, 0, 4.0, SELECTED "A" RADIO "B"},
      {RADIO "A" RADIO "B", 0.5, 0, 4.1, RADIO "A" SELECTED "B"},
      {RADIO "A" RADIO "B", 0.5, 0, 0, RADIO "A" RADIO "B"},
      {RADIO "A" RADIO "B", 0.5, 0, nan, RADIO "A" RADIO "B"},
      // ◯A●: either radio glyph becomes ○^o● when hit.
      {"\x81\xFC"
       "A\x81\x9C",
       0, 0, 0.5, SELECTED "A\x81\x9C"},
      {"\x81\xFC"
       "A\x81\x9C",
       0, 0, 3.5,
       "\x81\xFC"
       "A" SELECTED},
      // □x■ at 10, 12, 13: the click at 12.5 misses ■ and flips □.
      {"\x81\xA0x\x81\xA1", 0, 10, 12.5, "\x81\xA1x\x81\xA1"},
      {"\x81\xA0x\x81\xA1", 0, 10, 13.5, "\x81\xA0x\x81\xA0"},
      // A lead byte as the last byte is a one-byte cell, passed over.
      {"\x81\xA0\x81", 0, 0, 100, "\x81\xA1\x81"},
      {"", 0, 0, 100, ""},
      // Markers go and take no width: ○ at 0 and 2.5, the click selects again.
      {SELECTED SELECTED, 0.5, 0, 3, RADIO SELECTED},
      // A marker's ● is no glyph; one joined by the removal is.
      {"^^o\x81\x9Co\x81\x9C", 0, 0, 100, "^o" SELECTED},
      // Negative spacing: the second ○ stands at 6 - 10, left of the first,
      // so the walk must not stop at the first glyph the click misses.
      {RADIO "aaaa" RADIO, -2, 0, -3, RADIO "aaaa" SELECTED},
  };
  for (const auto& row : table) {
    std::string line = "ch 0 0 0 0 \"";
    line.append(row.text);
    const FormLayout layout = layoutFor(line, 2, row.d, row.head);
    std::string expected = "ch 0 0 0 0 \"";
    expected.append(row.expected);
    EXPECT_EQ(rewrite(line, "", layout, row.click), expected) << "click " << row.click;
    EXPECT_EQ(byTheRules(line, "", layout, row.click), expected) << "click " << row.click;
  }
}

// A date of two-byte characters moves what follows it by its bytes in
// width and by its characters in spacing: 令和8年12月23日 is 15 bytes and
// 10 characters, so the box after "[" date "]" stands at
// (17 * 2) / 2 + 12 * 1 = 29.
TEST(CharCellsTest, ATwoByteDateCountsItsBytesAndItsCharacters) {
  const std::string wareki =
      "\x97\xDF\x98\x61"
      "8\x94\x4E"
      "12\x8C\x8E"
      "23\x93\xFA";
  const std::string line = "ch 0 0 0 0 \"[]\x81\xA0";
  const FormLayout layout = layoutFor(line, 2, 1, 0, wareki);
  const std::string stamped = "ch 0 0 0 0 \"[" + wareki + "]";
  EXPECT_EQ(rewrite(line, wareki, layout, 29.5), stamped + "\x81\xA1");
  EXPECT_EQ(rewrite(line, wareki, layout, 29), stamped + "\x81\xA0");
  EXPECT_EQ(byTheRules(line, wareki, layout, 29.5), stamped + "\x81\xA1");
  EXPECT_EQ(byTheRules(line, wareki, layout, 29), stamped + "\x81\xA0");
}

TEST(CharCellsTest, DatesTakeTheirWidthAndWordsKeepTheirs) {
  // "[2027-1-5]" is 10 bytes: the box after it stands at 10 + 10 * 0.5.
  const std::string line = "ch [] 0 0 0 \"[]\x81\xA0";
  const FormLayout layout = layoutFor(line, 2, 0.5, 0, "2027-1-5");
  EXPECT_EQ(rewrite(line, "2027-1-5", layout, 15.1), "ch [2027-1-5] 0 0 0 \"[2027-1-5]\x81\xA1");
  EXPECT_EQ(rewrite(line, "2027-1-5", layout, 15), "ch [2027-1-5] 0 0 0 \"[2027-1-5]\x81\xA0");
  // Without a double quote the whole line is the text.
  const std::string bare = "ch 0 0 0 0 \x81\xA0";
  EXPECT_EQ(rewrite(bare, "", layoutFor(bare, 2, 0.5, 0), 16.6), "ch 0 0 0 0 \x81\xA1");
  EXPECT_EQ(rewrite(bare, "", layoutFor(bare, 2, 0.5, 0), 16.5), bare);
}

TEST(CharCellsTest, AgreesWithTheRulesOnRandomItems) {
  static const char* const kPieces[] = {
      RADIO,      "\x81\xFC", "\x81\x9C", "\x81\xA0", "\x81\xA1", "^o\x81\x9C", "[]",
      "[",        "]",        "^",        "o",        "\x81",     "\x81\x5B",   "\x81\x5E",
      "\x88\x9F", "a",        " ",        "\"",       "\xE0\x81", "\x9F\x81",   "\xFD"};
  const double metrics[][2] = {{2, 0.5},
                               {3, 0},
                               {2, -0.75},
                               {-1, 1},
                               {0, 0},
                               {1e308, 1e308},
                               {std::numeric_limits<double>::infinity(), 1}};
  std::mt19937 rng(3);
  for (int round = 0; round < 20000; ++round) {
    std::string line = "ch 0 0 0 0 \"";
    const int pieces = static_cast<int>(rng() % (round % 10 == 0 ? 400 : 40));
    for (int i = 0; i < pieces; ++i) line += kPieces[rng() % std::size(kPieces)];
    const auto& m = metrics[rng() % std::size(metrics)];
    const double head = static_cast<double>(static_cast<int>(rng() % 40)) - 20;
    const double click = static_cast<double>(static_cast<int>(rng() % 400)) / 4 - 20;
    // Dates of one-byte characters, and of two-byte ones (令和8年12月23日).
    static const char* const kDates[] = {"2026-12-22", "2027-1-5",
                                         "\x97\xDF\x98\x61"
                                         "8\x94\x4E"
                                         "12\x8C\x8E"
                                         "23\x93\xFA"};
    const std::string date = kDates[rng() % 3];
    const FormLayout layout = layoutFor(line, m[0], m[1], head, date);
    ASSERT_EQ(rewrite(line, date, layout, click), byTheRules(line, date, layout, click))
        << "round " << round;
  }
}

}  // namespace
}  // namespace formtext
