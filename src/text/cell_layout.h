// The character cells of a text as the rules describe them, one cell per
// character with its left x, and the toggle's scan from the end. This is
// the plain, slow form of the walk in form_walk.h: the explanation draws
// its cells, and the tests check the walk against it. The tool does not
// use it.
#ifndef FORMTEXT_TEXT_CELL_LAYOUT_H_
#define FORMTEXT_TEXT_CELL_LAYOUT_H_

#include "text/room.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/form_walk.h"

namespace formtext {

struct CharCell {
  std::string_view bytes;  // one character: 2 bytes after a lead byte, else 1
  double leftX;
};

// The cells of text from byte position s (a character start) to its end,
// one at a time; a lead byte as the last byte is a cell of its own.
class CellWalk {
 public:
  CellWalk(std::string_view text, std::size_t s, const TextMetrics& metrics, double head)
      : text_(text), s_(s), p_(s), metrics_(metrics), head_(head) {}

  // The next cell; false after the last.
  bool next(CharCell& cell);
  // The index of the cell that next gives.
  std::size_t index() const { return static_cast<std::size_t>(m_); }

 private:
  std::string_view text_;
  std::size_t s_, p_;
  std::int64_t m_ = 0;
  TextMetrics metrics_;
  double head_;
};

// All the cells of CellWalk at once.
std::vector<CharCell> layoutCells(std::string_view text, std::size_t s, const TextMetrics& metrics,
                                  double head);

inline constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);

// Visiting the cells from the last, the first glyph whose left x lies
// strictly left of clickX; kNoCell when there is none.
std::size_t clickedCell(const std::vector<CharCell>& cells, double clickX);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_CELL_LAYOUT_H_
