#include "text/char_cells.h"

#include <bit>
#include <limits>

#include "text/byte_classes.h"

namespace formtext {

bool CellWalk::next(CharCell& cell) {
  if (p_ >= text_.size()) return false;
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
  for (std::size_t i = cells.size(); i-- > 0;) {
    if (glyphOf(cells[i].bytes) != nullptr && clickX > cells[i].leftX) return i;
  }
  return kNoCell;
}

ClickHit findClickedGlyph(const LineMarks& marks, const FormLayout& layout, double clickX) {
  const std::string_view line = marks.line();
  const TextMetrics& metrics = layout.metrics;
  // Finite and not negative, in two comparisons each (false for a NaN).
  constexpr double kMost = std::numeric_limits<double>::max();
  const bool rising = metrics.charWidth >= 0 && metrics.charWidth <= kMost &&
                      metrics.charSpacing >= 0 && metrics.charSpacing <= kMost;
  // Then no left x lies left of the head x either (each term added to it
  // is not negative, and rounding keeps the order): a click at or left of
  // it, or not a number, misses every glyph, and no walk is needed.
  if (rising && !(clickX > layout.headX)) return {};
  const std::size_t s = layout.textStart;
  const auto dateLength = static_cast<std::int64_t>(layout.dateLength);
  const auto dateCharacters = static_cast<std::int64_t>(layout.dateCharacters);
  std::int64_t byteShift = 0;     // edited offset minus original offset
  std::int64_t cellShift = 0;     // edited index minus original index
  std::int64_t cellsBefore = 0;   // characters of the blocks walked
  std::uint64_t carriedDots = 0;  // ● of a marker that began in the last block
  ClickHit hit;
  marks.visit(s, [&](const BlockMarks& block) {
    // A marker's ● goes with it: it is no glyph of the text.
    const std::uint64_t glyphs = block.glyphs & ~((block.markers << 2) | carriedDots);
    carriedDots = block.markers >> 62;
    std::uint64_t events = glyphs | block.dates | block.markers;
    while (events != 0) {
      const unsigned i = lowestBit(events);
      events &= events - 1;
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (block.dates & bit) {
        byteShift += dateLength;
        cellShift += dateCharacters;
        continue;
      }
      if (block.markers & bit) {
        byteShift -= static_cast<std::int64_t>(kMarkerBytes);
        cellShift -= static_cast<std::int64_t>(kMarkerCharacters);
        continue;
      }
      const std::size_t at = block.base + i;
      const std::int64_t cell = cellsBefore + countBits(block.starts & bitsBelow(i)) + cellShift;
      const std::int64_t offset = static_cast<std::int64_t>(at - s) + byteShift;
      const double leftX = leftXOf(offset, cell, metrics, layout.headX);
      // Strictly greater: a click on a glyph's left edge misses it, and a
      // not-a-number compares false everywhere.
      if (clickX > leftX) {
        // Which glyph it is only matters for the last one hit.
        hit = {at, static_cast<std::size_t>(cell), leftX, nullptr};
      } else if (rising) {
        return false;
      }
    }
    cellsBefore += countBits(block.starts);
    return true;
  });
  if (hit.at != std::string_view::npos) hit.glyph = glyphOf(line.substr(hit.at, kGlyphBytes));
  return hit;
}

}  // namespace formtext
