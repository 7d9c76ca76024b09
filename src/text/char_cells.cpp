#include "text/char_cells.h"

#include <cassert>
#include <cstring>

#include "text/text_bytes.h"

namespace formtext {

static_assert(sizeof(CharCell) == 16, "cells stay compact");

void CharCell::setCellBytes(std::string_view text) {
  assert(text.size() <= bytes.size());
  std::memcpy(bytes.data(), text.data(), text.size());
  size = static_cast<std::uint8_t>(text.size());
}

CharCell* CellTable::refill(std::size_t n) {
  size_ = 0;
  bytes_ = 0;
  if (n > capacity_) {
    cells_.reset();  // the old cells are not needed: give their room back first
    cells_ = std::make_unique_for_overwrite<CharCell[]>(n);
    capacity_ = n;
  }
  return cells_.get();
}

void layoutCells(std::string_view line, std::size_t s, double w, double d,
                 double head, CellTable& cells, StepLabel& label) {
  const std::size_t n = line.size();
  // At most one cell per byte: room for all at once, not growth by steps.
  CharCell* cell = cells.refill(n > s ? n - s : 0);
  const char* text = line.data();
  label.setLayoutLine(s, line);
  std::size_t m = 0;
  for (std::size_t p = s; p < n; ++m, ++cell) {
    label.set(Step::kStoreLeftX);
    // In this order, in doubles, so every build places a character alike.
    // Counts fit a signed 64-bit integer, whose conversion is the cheap one.
    cell->leftX =
        (static_cast<double>(static_cast<std::int64_t>(p - s)) * w) / 2 + head +
        static_cast<double>(static_cast<std::int64_t>(m)) * d;
    label.setWidthClassTest(p);
    const char c = text[p];
    cell->bytes[0] = c;
    cell->bytes[1] = '\0';
    if (isLeadByte(c)) {
      label.set(Step::kTwoByteStore);
      const bool pair = p + 1 < n;  // a lead byte at the end stands alone
      if (pair) cell->bytes[1] = text[p + 1];
      cell->size = pair ? 2 : 1;
      p += 2;
    } else {
      label.setOneByteStore(p, c);
      cell->size = 1;
      label.set(Step::kOneByteCounted);
      p += 1;
    }
  }
  cells.setSize(m, n > s ? n - s : 0);
}

namespace {

// What the toggle writes for a glyph cell; empty for any other cell.
// Glyphs are all two-byte characters led by 0x81, which is checked first.
std::string_view flippedGlyph(const CharCell& cell) {
  if (cell.size != 2 || cell.bytes[0] != '\x81') return {};
  std::string_view bytes = cell.cellBytes();
  if (bytes == kRadioOff || bytes == kRadioDot || bytes == kRadioLarge)
    return kRadioSelected;
  if (bytes == kBoxOff) return kBoxOn;
  if (bytes == kBoxOn) return kBoxOff;
  return {};
}

}  // namespace

bool isGlyphCell(const CharCell& cell) { return !flippedGlyph(cell).empty(); }

Toggle toggleAtClick(CellTable& cells, double clickX, StepLabel& label) {
  label.set(Step::kScanFromEnd);
  for (std::size_t i = cells.size(); i-- > 0;) {
    CharCell& cell = cells[i];
    const std::string_view flipped = flippedGlyph(cell);
    if (flipped.empty()) continue;
    label.set(Step::kCompareClick);
    // Strictly greater: a click on a glyph's left edge misses it, and a
    // not-a-number click compares false everywhere.
    if (clickX > cell.leftX) {
      Toggle toggle{i, cell};
      cells.setCellBytes(i, flipped);
      return toggle;
    }
  }
  return {};
}

void joinCells(const CellTable& cells, std::string& out, StepLabel& label) {
  label.set(Step::kJoinCells);
  const std::size_t total = cells.byteSize();
  const std::size_t at = out.size();
  // One byte of slack, so that every cell of up to two bytes is copied as
  // two: no branch on the character's width.
  out.resize(at + total + 1);
  char* dst = out.data() + at;
  for (const CharCell& cell : cells) {
    if (cell.size <= 2) {
      dst[0] = cell.bytes[0];
      dst[1] = cell.bytes[1];
    } else {
      std::memcpy(dst, cell.bytes.data(), cell.size);
    }
    dst += cell.size;
  }
  out.resize(at + total);
}

}  // namespace formtext
