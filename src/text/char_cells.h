// The character cells of a text item and the toggle, in two forms.
//
// The rules' form lays the text out in a table of cells, one per character
// with its left x, and scans it from the last cell for the glyph a click
// flips (layoutCells, clickedCell): the explanation draws those cells, and
// the tests hold the tool to them.
//
// The tool's form does the same in one forward walk over the line's marks
// (findClickedGlyph), and writes the item again as spans of its own bytes
// with at most three kinds of edit: dates filled in, markers removed, the
// one glyph flipped (writeRewritten). The walk reads the line as it comes
// from the input. Where the rules stamp dates and remove markers before
// laying out the text, the walk counts their bytes and characters instead:
// every date adds its length in bytes and characters after its "[", every
// marker takes its bytes and characters away. So the character at original
// position p has the byte offset and index that it would have in the edited
// text, and its left x is the same double.
#ifndef FORMTEXT_TEXT_CHAR_CELLS_H_
#define FORMTEXT_TEXT_CHAR_CELLS_H_

#include "text/room.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/char_scan.h"
#include "text/glyphs.h"
#include "text/short_line_marks.h"

namespace formtext {

struct TextMetrics {
  double charWidth = 0;    // a two-byte character; a one-byte one is half
  double charSpacing = 0;  // the gap after every character
};

// Left x of the character at byte offset b from the start of the text, the
// m-th character: ((b * W) / 2 + head) + m * D, in doubles in this order, so
// every build places a character alike.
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

inline constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);

// Visiting the cells from the last, the first glyph whose left x lies
// strictly left of clickX; kNoCell when there is none.
std::size_t clickedCell(const std::vector<CharCell>& cells, double clickX);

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

// The last glyph of the line's text whose left x lies strictly left of
// clickX, in the text as edited (dates stamped, markers removed); none when
// no glyph is left of it, or clickX is not a number. Where width and
// spacing are finite and not negative, left x never decreases along the
// text and never lies left of the head x, so the walk ends at the first
// glyph that the click misses, and a click at or left of the head x needs
// no walk.
ClickHit findClickedGlyph(const LineMarks& marks, const FormLayout& layout, double clickX);
// The same for a short line (short_line_marks.h), of 1 or 2 blocks.
template <std::size_t kBlocks>
ClickHit findClickedGlyph(const ShortLineMarks<kBlocks>& marks, const FormLayout& layout,
                          double clickX);

// Hands the line to copy(std::string_view) in spans, and what goes between
// them to insert(std::string_view): every "[]" gets date inside, and, for a
// form, every marker is removed and the hit glyph flipped. from is where the
// first "[]" or (for a form) marker stands, npos when there is none; the
// scan for them starts there.
template <typename Copy, typename Insert>
void writeRewritten(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
                    std::size_t from, Copy&& copy, Insert&& insert);

// The same with one writer for both.
template <typename Write>
void writeRewritten(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
                    std::size_t from, Write&& write);

// The same, scanning the whole line.
template <typename Write>
void writeRewritten(PaddedView line, std::string_view date, bool form, const ClickHit& hit,
                    Write&& write);

// End of the public part. ---------------------------------------------------

// Bytes [from, to) of line, with no bounds check: the walk's positions lie
// in the line, and a check's throw path keeps the hot loop from inlining.
inline std::string_view spanOf(std::string_view line, std::size_t from, std::size_t to) {
  return std::string_view(line.data() + from, to - from);
}

// The edits of one block, in order, for writeRewritten: copied is where
// the bytes not yet written begin, and moves past each edit.
template <typename Copy, typename Insert>
void rewriteBlock(std::string_view line, const BlockMarks& block, std::string_view date, bool form,
                  const ClickHit& hit, std::uint64_t hitBit, std::size_t& copied, Copy& copy,
                  Insert& insert) {
  std::uint64_t events = block.dates | (form ? block.markers : 0) | hitBit;
  while (events != 0) {
    const unsigned i = lowestBit(events);
    events &= events - 1;
    const std::size_t at = block.base + i;
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (block.dates & bit) {
      copy(spanOf(line, copied, at + 1));  // up to and with "["
      insert(date);
      copied = at + 1;
    } else if (form && (block.markers & bit)) {
      copy(spanOf(line, copied, at));
      copied = at + kMarkerBytes;
    } else {
      copy(spanOf(line, copied, at));
      insert(hit.glyph->flipped);
      copied = at + kGlyphBytes;
    }
  }
}

// The bit of the hit glyph in the block at base; 0 where it lies elsewhere.
inline std::uint64_t hitBitIn(const ClickHit& hit, std::size_t base) {
  return hit.found() && hit.at >= base && hit.at - base < 64 ? std::uint64_t{1} << (hit.at - base)
                                                             : 0;
}

template <typename Copy, typename Insert>
void writeRewritten(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
                    std::size_t from, Copy&& copy, Insert&& insert) {
  const std::string_view line = marks.line();
  std::size_t copied = 0;  // bytes before this are written
  if (hit.found() && (from == std::string_view::npos || hit.at < from)) {
    copy(spanOf(line, 0, hit.at));
    insert(hit.glyph->flipped);
    copied = hit.at + kGlyphBytes;
  }
  if (from != std::string_view::npos) {
    marks.visit<false>(from, [&](const BlockMarks& block) {
      const std::uint64_t hitBit = hit.at >= from ? hitBitIn(hit, block.base) : 0;
      rewriteBlock(line, block, date, form, hit, hitBit, copied, copy, insert);
      return true;
    });
  }
  copy(spanOf(line, copied, line.size()));
}

template <typename Write>
void writeRewritten(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
                    std::size_t from, Write&& write) {
  writeRewritten(marks, date, form, hit, from, write, write);
}

template <typename Write>
void writeRewritten(PaddedView line, std::string_view date, bool form, const ClickHit& hit,
                    Write&& write) {
  writeRewritten(LineMarks(line), date, form, hit, line.empty() ? std::string_view::npos : 0,
                 write);
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_CHAR_CELLS_H_
