// Character cells: the text of one text item as a row of characters, each
// with the x of its left edge, and the flip of the glyph under the click.
#ifndef FORMTEXT_TEXT_CHAR_CELLS_H_
#define FORMTEXT_TEXT_CHAR_CELLS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/step_label.h"

namespace formtext {

// Glyphs and the selection marker, as code page 932 bytes.
inline constexpr std::string_view kRadioOff = "\x81\x9B";        // ○
inline constexpr std::string_view kRadioLarge = "\x81\xFC";      // ◯
inline constexpr std::string_view kRadioDot = "\x81\x9C";        // ●
inline constexpr std::string_view kBoxOff = "\x81\xA0";          // □
inline constexpr std::string_view kBoxOn = "\x81\xA1";           // ■
inline constexpr std::string_view kSelectedMarker = "\x5E\x6F\x81\x9C";  // ^o●
inline constexpr std::string_view kRadioSelected =
    "\x81\x9B\x5E\x6F\x81\x9C";  // ○^o●

// One character and its left edge. The bytes are held inline (a character
// is at most 2 bytes, a selected radio button 6), so a cell is 16 bytes and
// a table of them allocates nothing per cell. Left uninitialized until the
// layout writes it.
struct CharCell {
  double leftX;
  std::array<char, 6> bytes;
  std::uint8_t size;

  std::string_view cellBytes() const { return {bytes.data(), size}; }
  void setCellBytes(std::string_view text);  // at most 6 bytes
};

// The cells of the current text item. Made once per run with room for 1000
// cells and reused by every item; it grows to the largest item laid out and
// keeps that room, so later items allocate nothing.
class CellTable {
 public:
  CellTable() { refill(1000); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  CharCell& operator[](std::size_t i) { return cells_[i]; }
  const CharCell& operator[](std::size_t i) const { return cells_[i]; }
  CharCell* begin() { return cells_.get(); }
  CharCell* end() { return cells_.get() + size_; }
  const CharCell* begin() const { return cells_.get(); }
  const CharCell* end() const { return cells_.get() + size_; }

  // Empties the table and makes room for n cells, reusing the room it has
  // when that is enough; gives the first cell to fill.
  CharCell* refill(std::size_t n);
  // The number of cells filled since refill (at most its n) and the bytes
  // they hold together.
  void setSize(std::size_t n, std::size_t bytes) {
    size_ = n;
    bytes_ = bytes;
  }
  // Gives cell i new bytes, keeping the byte count.
  void setCellBytes(std::size_t i, std::string_view text) {
    bytes_ = bytes_ - cells_[i].size + text.size();
    cells_[i].setCellBytes(text);
  }
  // The bytes of all cells together: the length of their join.
  std::size_t byteSize() const { return bytes_; }

 private:
  std::unique_ptr<CharCell[]> cells_;
  std::size_t size_ = 0;
  std::size_t bytes_ = 0;
  std::size_t capacity_ = 0;
};

// Lays out line from byte position s to its end into cells (cleared first):
// cell m starting at byte p has leftX = ((p - s) * w) / 2 + head + m * d,
// where w is the width of a two-byte character and d the spacing after each.
void layoutCells(std::string_view line, std::size_t s, double w, double d,
                 double head, CellTable& cells, StepLabel& label);

inline constexpr std::size_t kNoHit = static_cast<std::size_t>(-1);

// Which cell the click flipped, and how it was before.
struct Toggle {
  std::size_t index = kNoHit;  // kNoHit: nothing was hit
  CharCell before{};
};

// Flips the last glyph whose leftX lies strictly left of clickX: a radio
// glyph (○, ◯, ●) becomes ○^o●, □ becomes ■ and ■ becomes □. Changes at most
// one cell; a not-a-number click hits nothing.
Toggle toggleAtClick(CellTable& cells, double clickX, StepLabel& label);

// True for the cells that the toggle can flip: ○, ◯, ●, □ and ■.
bool isGlyphCell(const CharCell& cell);

// Appends the cells' bytes, in order, to out.
void joinCells(const CellTable& cells, std::string& out, StepLabel& label);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_CHAR_CELLS_H_
