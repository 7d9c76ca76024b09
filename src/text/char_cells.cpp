#include "text/char_cells.h"

#include <bit>
#include <limits>
#include <utility>

#include "text/byte_classes.h"

namespace formtext {

bool CellWalk::next(CharCell& cell) {
  if (p_ >= text_.size()) return false;
  const std::size_t length = charLengthAt(text_, p_);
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

bool metricsRise(const TextMetrics& metrics) {
  // Finite and not negative, in two comparisons each (false for a NaN).
  constexpr double kMost = std::numeric_limits<double>::max();
  return metrics.charWidth >= 0 && metrics.charWidth <= kMost && metrics.charSpacing >= 0 &&
         metrics.charSpacing <= kMost;
}

std::vector<double> zoneEnds(CellWalk walk) {
  std::vector<double> ends;
  for (CharCell cell; walk.next(cell);)
    if (glyphOf(cell.bytes) != nullptr) ends.push_back(cell.leftX);
  // From the last: the least left x after each (one that is not a number
  // stops no click).
  double least = std::numeric_limits<double>::infinity();
  for (auto end = ends.rbegin(); end != ends.rend(); ++end)
    least = std::min(least, std::exchange(*end, least));
  return ends;
}

namespace {

// The forward walk for the glyph a click flips, block by block from the
// text start.
class ClickWalk {
 public:
  ClickWalk(const FormLayout& layout, double clickX)
      : layout_(layout),
        clickX_(clickX),
        dateLength_(static_cast<std::int64_t>(layout.dateLength)),
        dateCharacters_(static_cast<std::int64_t>(layout.dateCharacters)),
        rising_(metricsRise(layout.metrics)) {}

  // False where no glyph can be hit: where the metrics rise, no left x lies
  // left of the head x either (each term added to it is not negative, and
  // rounding keeps the order), so a click at or left of it, or not a
  // number, misses every glyph.
  bool needed() const { return !rising_ || clickX_ > layout_.headX; }

  // The next block, with the marks before the text start cleared; false
  // where the walk is over.
  bool block(const BlockMarks& block) {
    // A marker's ● goes with it: it is no glyph of the text.
    const std::uint64_t glyphs = block.glyphs & ~((block.markers << 2) | carriedDots_);
    carriedDots_ = block.markers >> 62;
    std::uint64_t events = glyphs | block.dates | block.markers;
    while (events != 0) {
      const unsigned i = lowestBit(events);
      events &= events - 1;
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (block.dates & bit) {
        byteShift_ += dateLength_;
        cellShift_ += dateCharacters_;
        continue;
      }
      if (block.markers & bit) {
        byteShift_ -= static_cast<std::int64_t>(kMarkerBytes);
        cellShift_ -= static_cast<std::int64_t>(kMarkerCharacters);
        continue;
      }
      const std::size_t at = block.base + i;
      const std::int64_t cell = cellsBefore_ + countBits(block.starts & bitsBelow(i)) + cellShift_;
      const std::int64_t offset = static_cast<std::int64_t>(at - layout_.textStart) + byteShift_;
      const double leftX = leftXOf(offset, cell, layout_.metrics, layout_.headX);
      // Strictly greater: a click on a glyph's left edge misses it, and a
      // not-a-number compares false everywhere.
      if (clickX_ > leftX) {
        // Which glyph it is only matters for the last one hit.
        hit_ = {at, static_cast<std::size_t>(cell), leftX, nullptr};
      } else if (rising_) {
        return false;
      }
    }
    cellsBefore_ += countBits(block.starts);
    return true;
  }

  // The glyph hit in line, if any.
  ClickHit hit(std::string_view line) const {
    ClickHit hit = hit_;
    if (hit.at != std::string_view::npos) hit.glyph = glyphOf(line.substr(hit.at, kGlyphBytes));
    return hit;
  }

 private:
  const FormLayout& layout_;
  double clickX_;
  std::int64_t dateLength_, dateCharacters_;
  bool rising_;
  std::int64_t byteShift_ = 0;     // edited offset minus original offset
  std::int64_t cellShift_ = 0;     // edited index minus original index
  std::int64_t cellsBefore_ = 0;   // characters of the blocks walked
  std::uint64_t carriedDots_ = 0;  // ● of a marker that began in the last block
  ClickHit hit_;
};

}  // namespace

ClickHit toggleAtClick(const LineMarks& marks, const FormLayout& layout, double clickX) {
  ClickWalk walk(layout, clickX);
  if (!walk.needed()) return {};
  marks.visit(layout.textStart, [&walk](const BlockMarks& block) { return walk.block(block); });
  return walk.hit(marks.line());
}

}  // namespace formtext
