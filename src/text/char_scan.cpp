#include "text/char_scan.h"

#include <cstring>

#include "text/glyphs.h"
#include "text/kernels.h"

namespace formtext {

namespace {

// Whether the glyph lead at p, with its second byte, makes a form glyph.
bool makesFormAt(const unsigned char* p) {
  const Glyph* glyph = glyphWithTrail(static_cast<char>(p[1]));
  return glyph != nullptr && glyph->makesForm;
}

// Up to 4 bytes as the first bytes of a 4-byte word, in memory order: "[]"
// and the marker as the words that their bytes load as.
constexpr std::uint32_t wordOf(std::string_view bytes) {
  std::uint32_t word = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const std::uint32_t byte = static_cast<unsigned char>(bytes[k]);
    word |= std::endian::native == std::endian::little ? byte << (8 * k) : byte << (8 * (3 - k));
  }
  return word;
}
constexpr std::uint32_t kDateWord = wordOf("[]");
constexpr std::uint32_t kDateMask = wordOf("\xFF\xFF");
constexpr std::uint32_t kMarkerWord = wordOf(kSelectedMarker);
static_assert(kSelectedMarker.size() == 4, "the marker is one 4-byte word");

// A block reads 64 bytes, one more for a glyph's second byte, and the rest
// of the word of an opener in its last byte.
static_assert(64 + 3 <= 64 + PaddedView::kPadding, "a padded view lets a block be read in place");

// The marks of the block of text at `at` (below its size), carry being
// whether its first byte is a trail.
void markBlock(PaddedView text, std::size_t at, bool& carry, BlockMarks& block) {
  const std::size_t left = text.size() - at;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const std::uint64_t valid =
      left >= 64 ? ~std::uint64_t{0} : bitsBelow(static_cast<unsigned>(left));
  const ByteClasses m = byteClasses(p);
  const std::uint64_t starts = ~trailMask(m.lead & valid, carry) & valid;
  block.base = at;
  block.starts = starts;
  // A glyph needs its second byte inside the text.
  block.leads = m.glyphLead & starts & (left > 64 ? valid : valid >> 1);
  block.glyphs = block.formGlyphs = 0;
  if (block.leads != 0) {
    const GlyphTrails trails = glyphTrails(p);
    block.glyphs = block.leads & trails.trail;
    block.formGlyphs = block.leads & trails.formTrail;
  }
  // Each opener's 4 bytes as one word, which the text need not fill: a
  // pair or a marker counts only where it ends inside the text. Dates and
  // markers are few, so each is looked at on its own.
  std::uint64_t dates = 0, markers = 0;
  for (std::uint64_t c = m.opener & starts; c != 0; c &= c - 1) {
    const unsigned i = lowestBit(c);
    std::uint32_t word;
    std::memcpy(&word, p + i, 4);
    const std::size_t rest = left - i;
    dates |= std::uint64_t{(word & kDateMask) == kDateWord && rest >= 2} << i;
    markers |= std::uint64_t{word == kMarkerWord && rest >= 4} << i;
  }
  block.dates = dates;
  block.markers = markers;
}

}  // namespace

bool mayHoldDateOrForm(PaddedView text) {
  const std::size_t n = text.size();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  // A pair needs its second byte inside the text; the openers of a block
  // are looked at one by one, up to the first candidate.
  for (std::size_t q = 0; q + 1 < n; q += 64) {
    const ByteClasses m = byteClasses(p + q);
    std::uint64_t opens = m.glyphLead | m.opener;
    if (n - 1 - q < 64) opens &= bitsBelow(static_cast<unsigned>(n - 1 - q));
    for (; opens != 0; opens &= opens - 1) {
      const unsigned char* at = p + q + lowestBit(opens);
      if (at[0] == kGlyphLeadByte ? makesFormAt(at) : at[0] == '[' && at[1] == ']') return true;
    }
  }
  return false;
}

bool MarkScanner::next(BlockMarks& block) {
  if (at_ >= text_.size()) return false;
  markBlock(text_, at_, carry_, block);
  at_ += 64;
  return true;
}

LineMarks::LineMarks(PaddedView line) : line_(line) {
  constexpr std::size_t npos = std::string_view::npos;
  MarkScanner scanner(line, 0);
  for (BlockMarks block;
       (first_.date == npos || first_.formGlyph == npos || first_.marker == npos) &&
       scanner.next(block);) {
    if (first_.date == npos && block.dates != 0) first_.date = block.base + lowestBit(block.dates);
    if (first_.marker == npos && block.markers != 0)
      first_.marker = block.base + lowestBit(block.markers);
    if (first_.formGlyph == npos && block.formGlyphs != 0)
      first_.formGlyph = block.base + lowestBit(block.formGlyphs);
  }
}

}  // namespace formtext
