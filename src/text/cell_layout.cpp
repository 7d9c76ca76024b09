/*
 * Cuts a text into one- and two-byte cells, each with its left x, and scans them backwards for a
 * click.
 */
#include "text/cell_layout.h"

#include "text/byte_classes.h"

namespace formtext {

bool CellWalk::next(CharCell& cell) {
  if (p_ >= text_.size()) return false;
  // A lead byte takes a second byte only where one remains, so no cell runs past the text.
  const std::size_t length = isLeadByte(text_[p_]) && p_ + 1 < text_.size() ? 2 : 1;
  cell = {text_.substr(p_, length),
          leftXOf(static_cast<std::int64_t>(p_ - s_), m_, metrics_, head_)};
  p_ += length;
  ++m_;
  return true;
}

std::vector<CharCell> layoutCells(std::string_view text, std::size_t s, const TextMetrics& metrics,
                                  double head) {
  std::vector<CharCell> cells;
  CellWalk walk(text, s, metrics, head);
  for (CharCell cell; walk.next(cell);) cells.push_back(cell);
  return cells;
}

std::size_t clickedCell(const std::vector<CharCell>& cells, double clickX) {
  // Testing before the decrement lets the unsigned index stop at 0; an empty table gives kNoCell.
  for (std::size_t i = cells.size(); i-- > 0;) {
    if (glyphOf(cells[i].bytes) != nullptr && clickX > cells[i].leftX) return i;
  }
  return kNoCell;
}

}  // namespace formtext
