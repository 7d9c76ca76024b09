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

void layoutCells(std::string_view line, std::size_t s, double w, double d,
                 double head, CellTable& cells, StepLabel& label) {
  cells.clear();
  std::size_t p = s;
  for (std::size_t m = 0; p < line.size(); ++m) {
    label.set(Step::kStoreLeftX);
    // In this order, in doubles, so every build places a character alike.
    double leftX = (static_cast<double>(p - s) * w) / 2 + head +
                   static_cast<double>(m) * d;
    CharCell& cell = cells.emplace_back();
    cell.leftX = leftX;
    label.setWidthClassTest(p);
    if (isLeadByte(line[p])) {
      label.set(Step::kTwoByteStore);
      std::size_t n = charLengthAt(line, p);
      cell.setCellBytes(line.substr(p, n));
      p += 2;
    } else {
      label.setOneByteStore(p, s, line[p], line);
      cell.setCellBytes(line.substr(p, 1));
      label.set(Step::kOneByteCounted);
      p += 1;
    }
  }
}

namespace {

bool isRadioGlyph(std::string_view bytes) {
  return bytes == kRadioOff || bytes == kRadioDot || bytes == kRadioLarge;
}

}  // namespace

void toggleAtClick(CellTable& cells, double clickX, StepLabel& label) {
  label.set(Step::kScanFromEnd);
  for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
    std::string_view bytes = cell->cellBytes();
    std::string_view flipped;
    if (isRadioGlyph(bytes)) {
      flipped = kRadioSelected;
    } else if (bytes == kBoxOff) {
      flipped = kBoxOn;
    } else if (bytes == kBoxOn) {
      flipped = kBoxOff;
    } else {
      continue;
    }
    label.set(Step::kCompareClick);
    // Strictly greater: a click on a glyph's left edge misses it, and a
    // not-a-number click compares false everywhere.
    if (clickX > cell->leftX) {
      cell->setCellBytes(flipped);
      return;
    }
  }
}

void joinCells(const CellTable& cells, std::string& out, StepLabel& label) {
  label.set(Step::kJoinCells);
  for (const CharCell& cell : cells) out.append(cell.cellBytes());
}

}  // namespace formtext
