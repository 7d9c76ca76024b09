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

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formtext {

// Per-byte masks of 64 bytes at p, bit i for p[i]. Reads p[0] to p[66]: the
// marks that span several bytes look ahead.
struct ByteMasks {
  std::uint64_t lead = 0;       // a byte in the lead range
  std::uint64_t glyph = 0;      // 0x81 followed by the second byte of a glyph
  std::uint64_t formGlyph = 0;  // the same, for the glyphs that make a form
  std::uint64_t date = 0;       // "[]"
  std::uint64_t marker = 0;     // "^o●"
};

ByteMasks byteMasksScalar(const unsigned char* p);
// The vector form of byteMasksScalar where the processor has one (SSE2 on
// every x86-64); elsewhere the scalar form itself.
ByteMasks byteMasks(const unsigned char* p);

// Bit i set where p[i] is a line feed, for the 64 bytes at p.
std::uint64_t lineFeedMask(const unsigned char* p);

// The trail bytes of a block from its lead mask, given whether its first
// byte is a trail (the carry); sets carry for the next block.
constexpr std::uint64_t trailMask(std::uint64_t lead, bool& carry) {
  constexpr std::uint64_t kEven = 0x5555555555555555u;
  const std::uint64_t in = carry ? 1u : 0u;
  const std::uint64_t runs = lead & ~in;  // a trail at 0 ends whatever it follows
  const std::uint64_t starts = runs & ~(runs << 1);
  // Adding a run's lowest bit clears the run and sets the bit after it.
  const std::uint64_t evenSum = runs + (starts & kEven);
  const std::uint64_t oddSum = runs + (starts & ~kEven);
  const std::uint64_t evenRuns = runs & ~evenSum;
  const std::uint64_t oddRuns = runs & ~oddSum;
  const std::uint64_t afterOddLength = (evenSum & ~runs & ~kEven) | (oddSum & ~runs & kEven);
  const std::uint64_t trail = (evenRuns & ~kEven) | (oddRuns & kEven) | afterOddLength | in;
  carry = ((runs & ~trail) >> 63) != 0;
  return trail;
}

// The marks of one block, at character starts only.
struct BlockMarks {
  std::size_t base = 0;          // text position of bit 0
  std::uint64_t starts = 0;      // a character starts here
  std::uint64_t glyphs = 0;      // a glyph of the table (○ ◯ ● □ ■)
  std::uint64_t formGlyphs = 0;  // ○ ◯ □ ■
  std::uint64_t dates = 0;       // an empty bracket pair
  std::uint64_t markers = 0;     // a selection marker
};

// Walks a text block by block from a character start. The text's own end
// is respected: nothing past it is read or marked, and a lead byte as the
// last byte is a character of its own.
class MarkScanner {
 public:
  MarkScanner(std::string_view text, std::size_t from) : text_(text), at_(from) {}

  // The next block's marks; false at the end of the text.
  bool next(BlockMarks& block);

 private:
  std::string_view text_;
  std::size_t at_;
  bool carry_ = false;
};

// Bits below bit i.
constexpr std::uint64_t bitsBelow(unsigned i) { return (std::uint64_t{1} << i) - 1; }

// The lowest set bit's index; mask must not be 0.
inline unsigned lowestBit(std::uint64_t mask) {
  return static_cast<unsigned>(std::countr_zero(mask));
}

// The first mark of the kind chosen by pick at a character start at or after
// from (itself a character start); npos when there is none.
template <typename Pick>
std::size_t findMark(std::string_view text, std::size_t from, Pick pick) {
  MarkScanner scanner(text, from);
  for (BlockMarks block; scanner.next(block);) {
    const std::uint64_t marks = pick(block);
    if (marks != 0) return block.base + lowestBit(marks);
  }
  return std::string_view::npos;
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_CHAR_SCAN_H_
