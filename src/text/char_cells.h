// A text item's cells (layoutCells, as the explanation draws them), the
// click toggle and the join. The tool builds no table: one walk over the
// line's marks counts the dates and markers that the rules stamp and remove
// first, so that each left x is the rules' double.
#ifndef FORMTEXT_TEXT_CHAR_CELLS_H_
#define FORMTEXT_TEXT_CHAR_CELLS_H_

#include "text/room.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "text/char_scan.h"
#include "text/glyphs.h"

namespace formtext {

struct TextMetrics {
  double charWidth = 0;    // a two-byte character; a one-byte one is half
  double charSpacing = 0;  // the gap after every character
};

// Left x of the m-th character, at byte offset b of the text:
// ((b * W) / 2 + head) + m * D, in doubles in this order.
inline double leftXOf(std::int64_t b, std::int64_t m, const TextMetrics& metrics, double head) {
  return (static_cast<double>(b) * metrics.charWidth) / 2 + head +
         static_cast<double>(m) * metrics.charSpacing;
}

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

// No cell: what a search of the cells finds where there is none.
inline constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);

// A glyph of a laid-out item and where a click flips it.
struct GlyphZone {
  std::size_t cell = 0;    // its index among the item's characters, from 0
  std::string_view bytes;  // the glyph table's
  double leftX = 0;
  // The zone is (leftX, zoneEnd]; infinity: open to the right.
  double zoneEnd = std::numeric_limits<double>::infinity();
  std::string_view writes;  // what a click in the zone makes of it
  // True where no click reaches it: a later glyph's left x is not right of
  // its own, or its own is not a number or infinite.
  bool empty() const {
    return !(zoneEnd > leftX) || leftX == std::numeric_limits<double>::infinity();
  }
};

// The click rule as zones, for the glyphs of walk's cells in order: glyph i
// flips for a click in (its left x, the least left x of the glyphs after it];
// each zone's end, eight bytes a glyph.
std::vector<double> zoneEnds(CellWalk walk);

// How one form item is laid out.
struct FormLayout {
  std::size_t textStart = 0;  // after the first double quote; 0 without one
  TextMetrics metrics;
  double headX = 0;
  std::size_t dateLength = 0;      // bytes of the date that fills each "[]"
  std::size_t dateCharacters = 0;  // its characters: fewer where it has two-byte ones
};

// The glyph a click flips.
struct ClickHit {
  std::size_t at = std::string_view::npos;  // its position in the line
  std::size_t cell = 0;                     // its index among the edited text's characters
  double leftX = 0;
  const Glyph* glyph = nullptr;
  bool found() const { return glyph != nullptr; }
};

// True where width and spacing are finite and not negative: left x never
// falls along a text, nor below the head x.
bool metricsRise(const TextMetrics& metrics);

// The last glyph of the line's text whose left x lies strictly left of
// clickX, in the text as edited (dates stamped, markers removed); none when
// no glyph is left of it, or clickX is not a number.
ClickHit toggleAtClick(const LineMarks& marks, const FormLayout& layout, double clickX);

// The line again, in order, as spans and pieces to write(std::string_view):
// every "[]" gets date inside and, for a form, every marker is removed and
// the hit glyph flipped.
template <typename Write>
void joinCells(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
               Write&& write);

// End of the public part. ---------------------------------------------------

template <typename Write>
void joinCells(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
               Write&& write) {
  const std::string_view line = marks.line();
  const FirstMarks& first = marks.first();
  std::size_t from = std::min(first.date, form ? first.marker : std::string_view::npos);
  if (hit.found()) from = std::min(from, hit.at);
  std::size_t copied = 0;  // bytes before this are written
  if (from != std::string_view::npos) {
    marks.visit(from, [&](const BlockMarks& block) {
      std::uint64_t edits = block.dates | (form ? block.markers : 0);
      if (hit.found() && hit.at - block.base < 64)
        edits |= std::uint64_t{1} << (hit.at - block.base);
      for (; edits != 0; edits &= edits - 1) {
        const std::size_t at = block.base + lowestBit(edits);
        if (at == hit.at && hit.found()) {
          write(line.substr(copied, at - copied));
          write(hit.glyph->flipped);
          copied = at + kGlyphBytes;
        } else if ((block.dates >> (at - block.base)) & 1) {
          write(line.substr(copied, at + 1 - copied));  // up to and with "["
          write(date);
          copied = at + 1;
        } else {
          write(line.substr(copied, at - copied));
          copied = at + kMarkerBytes;
        }
      }
      return true;
    });
  }
  write(line.substr(copied));
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_CHAR_CELLS_H_
