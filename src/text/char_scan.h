// Character boundaries and the marks the rules look for, found 64 bytes at a
// time with bit masks instead of byte by byte.
//
// A byte that follows a character start which is a lead byte is a trail
// byte; every other byte starts a character. Inside a run of lead-range
// bytes that begins at a character start, the bytes pair up, so the trail
// bytes of a block follow from its lead mask by a few additions (the method
// that finds odd runs of backslashes in JSON parsers), with one bit of carry
// from block to block. Counts of characters then come from popcounts.
#ifndef FORMTEXT_TEXT_CHAR_SCAN_H_
#define FORMTEXT_TEXT_CHAR_SCAN_H_

#include "text/room.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/padded_view.h"

namespace formtext {

// The byte classes a block's marks are found from, bit i for p[i] of the
// 64 bytes at p. Whether a byte starts a character, and what follows an
// opener, is worked out from these.
struct ByteClasses {
  std::uint64_t lead = 0;       // a byte in the lead range
  std::uint64_t glyphLead = 0;  // 0x81, the lead byte of every glyph
  std::uint64_t opener = 0;     // "[" or "^": a date or a marker may start here
};
ByteClasses byteClasses(const unsigned char* p);

// Bit i set where p[i + 1] is the second byte of a glyph, for i < 64 (so
// p[1] to p[64] are read), and in formTrail of one that makes a form.
struct GlyphTrails {
  std::uint64_t trail = 0;
  std::uint64_t formTrail = 0;
};
GlyphTrails glyphTrails(const unsigned char* p);

// The kernels above, and the block scan, run on SSE2 on every x86-64
// processor, and on plain loops elsewhere or in a FORMTEXT_SCALAR build.

// True unless the text surely holds no form glyph and no "[]" at any byte.
// Its blocks are read where they lie, in the padding.
bool mayHoldDateOrForm(PaddedView text);

// Bit i set where p[i] is a line feed, for the 64 bytes at p.
std::uint64_t lineFeedMask(const unsigned char* p);

// For the 64 bytes at p: bit i of lineFeeds set where p[i] is a line
// feed, and of equal where p[i] is c.
struct LineFeedsAnd {
  std::uint64_t lineFeeds;
  std::uint64_t equal;
};
LineFeedsAnd lineFeedsAnd(const unsigned char* p, unsigned char c);

// The trail bytes of a block from its lead mask, given whether its first
// byte is a trail (the carry); sets carry for the next block. This is the
// escape scan of JSON parsers, lead bytes for backslashes: one subtraction
// tells runs that start on an even bit from those that start on an odd
// one, and so which of their bytes follow a character start.
constexpr std::uint64_t trailMask(std::uint64_t lead, bool& carry) {
  constexpr std::uint64_t kOdd = 0xAAAAAAAAAAAAAAAAu;
  const std::uint64_t in = carry ? 1u : 0u;
  const std::uint64_t starting = lead & ~in;  // a trail at 0 starts nothing
  // Set at each lead that starts a character and at each byte outside the
  // lead range that follows one; clear elsewhere. A byte is then a trail
  // where its bit differs from its lead bit.
  const std::uint64_t pairs = (((starting << 1) | kOdd) - starting) ^ kOdd;
  const std::uint64_t trail = pairs ^ (lead | in);
  carry = ((pairs & lead) >> 63) != 0;
  return trail;
}

// The marks of one block, at character starts only.
// Left unset until MarkScanner::next fills it: a line keeps several on the
// stack, and clearing them would cost more than reading them.
struct BlockMarks {
  std::size_t base;          // text position of bit 0
  std::uint64_t starts;      // a character starts here
  std::uint64_t leads;       // a glyph's lead byte, with its second byte in the text
  std::uint64_t glyphs;      // a glyph of the table (○ ◯ ● □ ■)
  std::uint64_t formGlyphs;  // ○ ◯ □ ■
  std::uint64_t dates;       // an empty bracket pair
  std::uint64_t markers;     // a selection marker
};

// Walks a text block by block from a character start. The text's own end
// is respected: nothing past it is marked, and a lead byte as the last byte
// is a character of its own. Blocks are read where they lie, the last one
// in the padding.
class MarkScanner {
 public:
  MarkScanner(PaddedView text, std::size_t from) : text_(text), at_(from) {}
  // Resumes a walk at from, where the block before left carry.
  MarkScanner(PaddedView text, std::size_t from, bool carry)
      : text_(text), at_(from), carry_(carry) {}

  // The next block's marks; false at the end of the text.
  bool next(BlockMarks& block);
  // From here on, blocks come without their glyphs (glyphs and formGlyphs
  // 0), for a reader that only edits: what they cost is most of a block
  // in a text that is full of them.
  void skipGlyphs() { glyphs_ = false; }

 private:
  PaddedView text_;
  std::size_t at_;
  bool carry_ = false;
  bool glyphs_ = true;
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

// The marks of a whole line, block by block from its start, worked out once
// and then read by every step that needs them. The first kKept blocks are
// kept, without their glyphs, which only the click walk reads and which it
// works out from the leads; the later blocks of a longer line are worked
// out again on each read.
class LineMarks {
 public:
  static constexpr std::size_t kKept = 8;

  // Read in place, as MarkScanner reads.
  explicit LineMarks(PaddedView line);

  PaddedView padded() const { return line_; }
  std::string_view line() const { return line_.text(); }
  // The first "[]", form glyph and marker of the line, each at a character
  // start, found as the blocks are worked out.
  const FirstMarks& first() const { return first_; }

  // Calls visit(const BlockMarks&) for each block from the one that holds
  // from (a character start) to the end, in order, with the marks before
  // from cleared; stops when visit returns false. Without kGlyphs, the
  // blocks come without their glyphs (glyphs and formGlyphs 0).
  template <bool kGlyphs = true, typename Visit>
  void visit(std::size_t from, Visit&& visit) const;

  // The blocks as kept, without their glyphs, in order; every block of the
  // line where allKept().
  const BlockMarks* keptBlocks() const { return blocks_.data(); }
  std::size_t keptCount() const { return kept_; }
  bool allKept() const { return kept_ * 64 >= line_.size(); }

 private:
  // Sets the glyphs of a kept block from its leads.
  void addGlyphs(BlockMarks& block) const;

  PaddedView line_;
  std::array<BlockMarks, kKept> blocks_;
  std::size_t kept_ = 0;
  FirstMarks first_;
  bool carry_ = false;  // into the first block not kept
};

// End of the public part. ---------------------------------------------------

template <bool kGlyphs, typename Visit>
void LineMarks::visit(std::size_t from, Visit&& visit) const {
  const std::size_t first = from / 64;
  const auto offset = static_cast<unsigned>(from % 64);
  for (std::size_t b = first; b < kept_; ++b) {
    BlockMarks block = blocks_[b];
    if (kGlyphs) addGlyphs(block);
    if (b == first) clearMarksBelow(block, offset);
    if (!visit(static_cast<const BlockMarks&>(block))) return;
  }
  if (allKept()) return;
  MarkScanner scanner(line_, kept_ * 64, carry_);
  if (!kGlyphs) scanner.skipGlyphs();
  for (BlockMarks block; scanner.next(block);) {
    if (block.base + 64 <= from) continue;
    if (block.base <= from) clearMarksBelow(block, static_cast<unsigned>(from - block.base));
    if (!visit(static_cast<const BlockMarks&>(block))) return;
  }
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_CHAR_SCAN_H_
