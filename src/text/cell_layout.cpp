#include "text/cell_layout.h"

#include "text/byte_classes.h"

namespace formtext {

std::vector<CharCell> layoutCells(std::string_view text, std::size_t s, const TextMetrics& metrics,
                                  double head) {
  std::vector<CharCell> cells;
  std::int64_t m = 0;
  for (std::size_t p = s; p < text.size(); ++m) {
    const std::size_t length = isLeadByte(text[p]) && p + 1 < text.size() ? 2 : 1;
    cells.push_back(
        {text.substr(p, length), leftXOf(static_cast<std::int64_t>(p - s), m, metrics, head)});
    p += length;
  }
  return cells;
}

std::size_t clickedCell(const std::vector<CharCell>& cells, double clickX) {
  for (std::size_t i = cells.size(); i-- > 0;) {
    if (glyphOf(cells[i].bytes) != nullptr && clickX > cells[i].leftX) return i;
  }
  return kNoCell;
}

}  // namespace formtext
