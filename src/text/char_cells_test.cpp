#include "text/char_cells.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// ○A○B
const std::string kRadioRow = "\x81\x9B" "A" "\x81\x9B" "B";

std::string toggleText(std::string_view text, double w, double d, double head,
                       double click) {
  CellTable cells;
  StepLabel label;
  layoutCells(text, 0, w, d, head, cells, label);
  toggleAtClick(cells, click, label);
  std::string out;
  joinCells(cells, out, label);
  return out;
}

TEST(CharCellsTest, LaysOutTwoByteAndOneByteCharacters) {
  CellTable cells;
  StepLabel label;
  std::string line = "ch \"" + kRadioRow;
  layoutCells(line, 4, 2, 0.5, 0, cells, label);
  ASSERT_EQ(cells.size(), 4u);
  const double left[] = {0, 2.5, 4, 6.5};
  const std::string_view bytes[] = {"\x81\x9B", "A", "\x81\x9B", "B"};
  for (std::size_t m = 0; m < 4; ++m) {
    EXPECT_EQ(cells[m].leftX, left[m]);
    EXPECT_EQ(cells[m].cellBytes(), bytes[m]);
  }
  EXPECT_EQ(label.step(), Step::kOneByteCounted);
}

TEST(CharCellsTest, TheClickFlipsTheLastGlyphLeftOfIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::string_view text;
    double d, head, click;
    std::string_view expected;
  } table[] = {
      {kRadioRow, 0.5, 0, 3.4, "\x81\x9B^o\x81\x9C" "A" "\x81\x9B" "B"},
      {kRadioRow, 0.5, 0, 4.0, "\x81\x9B^o\x81\x9C" "A" "\x81\x9B" "B"},
      {kRadioRow, 0.5, 0, 4.1, "\x81\x9B" "A" "\x81\x9B^o\x81\x9C" "B"},
      {kRadioRow, 0.5, 0, 0, kRadioRow},
      {kRadioRow, 0.5, 0, -5, kRadioRow},
      {kRadioRow, 0.5, 0, nan, kRadioRow},
      // ◯A●: either radio glyph becomes ○^o● when hit; the other keeps its bytes.
      {"\x81\xFC" "A" "\x81\x9C", 0, 0, 0.5, "\x81\x9B^o\x81\x9C" "A" "\x81\x9C"},
      {"\x81\xFC" "A" "\x81\x9C", 0, 0, 3.5, "\x81\xFC" "A" "\x81\x9B^o\x81\x9C"},
      // □x■ at 10, 12, 13: the click at 12.5 misses ■ and flips □.
      {"\x81\xA0x\x81\xA1", 0, 10, 12.5, "\x81\xA1x\x81\xA1"},
      {"\x81\xA0x\x81\xA1", 0, 10, 13.5, "\x81\xA0x\x81\xA0"},
      // A lead byte as the last byte is a one-byte cell, passed over.
      {"\x81\xA0\x81", 0, 0, 100, "\x81\xA1\x81"},
      {"", 0, 0, 100, ""},
  };
  for (const auto& row : table) {
    EXPECT_EQ(toggleText(row.text, 2, row.d, row.head, row.click), row.expected)
        << "click " << row.click;
  }
}

TEST(CharCellsTest, LoneLeadByteAtTheEndIsOneByteCell) {
  CellTable cells;
  StepLabel label;
  layoutCells("A\x81", 0, 2, 0, 0, cells, label);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1].cellBytes(), "\x81");
  EXPECT_EQ(cells[1].leftX, 1);
}

TEST(CharCellsTest, OneTableServesEveryItemAndAnyLength) {
  CellTable cells;
  StepLabel label;
  std::string longText(5000, 'x');
  longText += "\x81\xA0";
  layoutCells(longText, 0, 2, 0, 0, cells, label);
  EXPECT_EQ(cells.size(), 5001u);
  toggleAtClick(cells, 1e9, label);
  std::string out;
  joinCells(cells, out, label);
  EXPECT_EQ(out, std::string(5000, 'x') + "\x81\xA1");
  const CharCell* before = cells.begin();
  layoutCells("ab", 0, 2, 0, 0, cells, label);
  EXPECT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells.begin(), before);  // reused, not reallocated
}

}  // namespace
}  // namespace formtext
