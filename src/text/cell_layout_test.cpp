/*
 * Checks cell cutting, left x and the click scan against positions worked by hand.
 */
#include "text/cell_layout.h"

#include <gtest/gtest.h>

namespace formtext {
namespace {

TEST(CellLayoutTest, LaysOutTwoByteAndOneByteCharacters) {
  // ○A○B after 'ch "': cells at 0, 2.5, 4 and 6.5 with W 2 and D 0.5.
  const std::string line =
      "ch \"\x81\x9B"
      "A\x81\x9B"
      "B";
  // B is at byte offset 5 and index 3 from s: 5 * 2 / 2 + 3 * 0.5 = 6.5.
  const std::vector<CharCell> cells = layoutCells(line, 4, {2, 0.5}, 0);
  ASSERT_EQ(cells.size(), 4u);
  const double left[] = {0, 2.5, 4, 6.5};
  const std::string_view bytes[] = {"\x81\x9B", "A", "\x81\x9B", "B"};
  for (std::size_t m = 0; m < 4; ++m) {
    EXPECT_EQ(cells[m].leftX, left[m]);
    EXPECT_EQ(cells[m].bytes, bytes[m]);
  }
  // A at 2.5 is nearer but no glyph, so the scan goes on to cell 0.
  EXPECT_EQ(clickedCell(cells, 3.4), 0u);
  EXPECT_EQ(clickedCell(cells, 4.1), 2u);
  // A click equal to the first left x misses it.
  EXPECT_EQ(clickedCell(cells, 0), kNoCell);
}

TEST(CellLayoutTest, ALoneLeadByteAtTheEndIsACellOfItsOwn) {
  const std::vector<CharCell> cells = layoutCells("A\x81", 0, {2, 0}, 0);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1].bytes, "\x81");
  EXPECT_EQ(cells[1].leftX, 1);
  EXPECT_TRUE(layoutCells("", 0, {2, 0}, 0).empty());
}

}  // namespace
}  // namespace formtext
