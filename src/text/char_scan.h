// Character boundaries and the marks the rules look for, found 64 bytes at a
// time with bit masks. A byte after a character start that is a lead byte is
// a trail byte; every other byte starts a character, so the trail bytes of a
// block follow from its lead mask, with one bit of carry from block to block.
#ifndef FORMTEXT_TEXT_CHAR_SCAN_H_
#define FORMTEXT_TEXT_CHAR_SCAN_H_

#include "text/room.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/padded_view.h"

namespace formtext {

// True unless the text surely holds no form glyph and no "[]" at any byte.
// Its blocks are read where they lie, in the padding.
bool mayHoldDateOrForm(PaddedView text);

// The trail bytes of a block from its lead mask and carry (its first byte
// is a trail), setting carry for the next: the escape scan of JSON parsers,
// lead bytes for backslashes, where one subtraction tells the runs apart.
constexpr std::uint64_t trailMask(std::uint64_t lead, bool& carry) {
  constexpr std::uint64_t kOdd = 0xAAAAAAAAAAAAAAAAu;
  const std::uint64_t in = carry ? 1u : 0u;
  const std::uint64_t starting = lead & ~in;  // a trail at 0 starts nothing
  // Set at each lead that starts a character and each non-lead after one:
  // a byte is a trail where this bit differs from its lead bit.
  const std::uint64_t pairs = (((starting << 1) | kOdd) - starting) ^ kOdd;
  const std::uint64_t trail = pairs ^ (lead | in);
  carry = ((pairs & lead) >> 63) != 0;
  return trail;
}

// The marks of one block, at character starts only.
struct BlockMarks {
  std::size_t base;          // text position of bit 0
  std::uint64_t starts;      // a character starts here
  std::uint64_t leads;       // a glyph's lead byte, with its second byte in the text
  std::uint64_t glyphs;      // a glyph of the table (○ ◯ ● □ ■)
  std::uint64_t formGlyphs;  // ○ ◯ □ ■
  std::uint64_t dates;       // an empty bracket pair
  std::uint64_t markers;     // a selection marker
};

// Walks a text block by block from a character start, read where the blocks
// lie: nothing past the text's end is marked, and a lead byte at its end is
// a character of its own.
class MarkScanner {
 public:
  MarkScanner(PaddedView text, std::size_t from) : text_(text), at_(from) {}

  // The next block's marks; false at the end of the text.
  bool next(BlockMarks& block);

 private:
  PaddedView text_;
  std::size_t at_;
  bool carry_ = false;
};

// Bits below bit i.
constexpr std::uint64_t bitsBelow(unsigned i) { return (std::uint64_t{1} << i) - 1; }

// The lowest set bit's index; mask must not be 0.
inline unsigned lowestBit(std::uint64_t mask) {
  return static_cast<unsigned>(std::countr_zero(mask));
}

// The set bits of mask. Written out, because x86-64's baseline has no
// popcount instruction and the library's fallback is a call per count.
constexpr int countBits(std::uint64_t mask) {
  mask = mask - ((mask >> 1) & 0x5555555555555555u);
  mask = (mask & 0x3333333333333333u) + ((mask >> 2) & 0x3333333333333333u);
  mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((mask * 0x0101010101010101u) >> 56);
}

// Clears the marks of block below bit i (below 64).
inline void clearMarksBelow(BlockMarks& block, unsigned i) {
  const std::uint64_t keep = ~bitsBelow(i);
  block.starts &= keep;
  block.glyphs &= keep;
  block.formGlyphs &= keep;
  block.dates &= keep;
  block.markers &= keep;
}

// Where a line's marks first stand; npos for none.
struct FirstMarks {
  std::size_t date = std::string_view::npos;       // "[]"
  std::size_t formGlyph = std::string_view::npos;  // ○ ◯ □ ■
  std::size_t marker = std::string_view::npos;     // ^o●
};

// A line's first marks, found when it is made, and its blocks, worked out
// again on each visit.
class LineMarks {
 public:
  // Read in place, as MarkScanner reads.
  explicit LineMarks(PaddedView line);

  PaddedView padded() const { return line_; }
  std::string_view line() const { return line_.text(); }
  // The first "[]", form glyph and marker, each at a character start.
  const FirstMarks& first() const { return first_; }

  // visit(const BlockMarks&) for each block from the one holding from (a
  // character start), marks before from cleared, until visit gives false.
  template <typename Visit>
  void visit(std::size_t from, Visit&& visit) const {
    MarkScanner scanner(line_, 0);
    for (BlockMarks block; scanner.next(block);) {
      if (block.base + 64 <= from) continue;
      if (block.base <= from) clearMarksBelow(block, static_cast<unsigned>(from - block.base));
      if (!visit(static_cast<const BlockMarks&>(block))) return;
    }
  }

 private:
  PaddedView line_;
  FirstMarks first_;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_CHAR_SCAN_H_
