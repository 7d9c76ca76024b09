// One step of the block scan, inline for every scan written out over a
// line's blocks: the classes of a 64-byte block's bytes, and from them the
// block's marks at character starts (see char_scan.h). SSE2 on every x86-64
// processor, plain loops elsewhere and in a FORMTEXT_SCALAR build.
#ifndef FORMTEXT_TEXT_BLOCK_STEP_H_
#define FORMTEXT_TEXT_BLOCK_STEP_H_

#include "text/room.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/always_inline.h"
#include "text/byte_classes.h"
#include "text/char_scan.h"
#include "text/glyphs.h"
#include "text/kernel_set.h"
#include "text/padded_view.h"

namespace formtext {

inline constexpr unsigned char kGlyphLeadByte = static_cast<unsigned char>(kGlyphLead);

// What follows a glyph lead: bit 0 set for a glyph, bit 1 for one that
// makes a form.
struct TrailKinds {
  unsigned char kind[256] = {};
  constexpr TrailKinds() {
    for (const Glyph& glyph : kGlyphs)
      kind[static_cast<unsigned char>(glyph.bytes[1])] = glyph.makesForm ? 3 : 1;
  }
};
inline constexpr TrailKinds kTrailKinds;

// Whether the glyph lead at p, with its second byte, makes a form glyph.
inline bool makesFormAt(const unsigned char* p) { return kTrailKinds.kind[p[1]] >> 1 != 0; }

// byteClasses, inside the block step.
FORMTEXT_ALWAYS_INLINE ByteClasses blockClasses(const unsigned char* p) {
#ifdef FORMTEXT_SSE2
  // The lead range 0x81-0x9F, 0xE0-0xFC is one range once bit 5 is
  // flipped (0xA1-0xDC); adding 0xDF moves it to the bottom of the signed
  // bytes, where one comparison takes it.
  const __m128i flip = _mm_set1_epi8(0x20);
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0xDF));
  const __m128i above = _mm_set1_epi8(static_cast<char>(0xBC));
  const __m128i open = _mm_set1_epi8('[');
  const __m128i glyphLead = _mm_set1_epi8(static_cast<char>(kGlyphLeadByte));
  const __m128i marker = _mm_set1_epi8(kSelectedMarker[0]);
  // 0x81 is the one lead byte of the three that the marks begin with: one
  // mask of all three splits by the lead mask.
  std::uint64_t lead = 0, special = 0;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * lane));
    const __m128i leads = _mm_cmpgt_epi8(above, _mm_add_epi8(_mm_xor_si128(x, flip), shift));
    const __m128i specials =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, open), _mm_cmpeq_epi8(x, glyphLead)),
                     _mm_cmpeq_epi8(x, marker));
    lead |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(leads)))
            << (16 * lane);
    special |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(specials)))
               << (16 * lane);
  }
  return {lead, special & lead, special & ~lead};
#else
  ByteClasses m;
  for (unsigned i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (isLeadByte(static_cast<char>(p[i]))) m.lead |= bit;
    if (p[i] == kGlyphLeadByte) m.glyphLead |= bit;
    if (p[i] == '[' || p[i] == kSelectedMarker[0]) m.opener |= bit;
  }
  return m;
#endif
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

// The bytes a block step reads from its start: the block, one more for a
// glyph's second byte, and the rest of the word of an opener in its last
// byte.
constexpr std::size_t kBlockReach = 64 + 3;
static_assert(kBlockReach <= 64 + PaddedView::kPadding,
              "a padded view lets a block step read in place");

// Sets the glyphs and form glyphs of the block at p from its leads. A few
// glyph leads, as ordinary text has, are looked up one by one, many by a
// mask.
FORMTEXT_ALWAYS_INLINE void markGlyphs(const unsigned char* p, BlockMarks& block) {
  std::uint64_t c = block.leads, glyphs = 0, formGlyphs = 0;
  for (int looked = 0; c != 0 && looked < 6; c &= c - 1, ++looked) {
    const unsigned i = lowestBit(c);
    const std::uint64_t kind = kTrailKinds.kind[p[i + 1]];
    glyphs |= (kind & 1) << i;
    formGlyphs |= (kind >> 1) << i;
  }
  if (c == 0) {
    block.glyphs = glyphs;
    block.formGlyphs = formGlyphs;
  } else {
    const GlyphTrails trails = glyphTrails(p);
    block.glyphs = block.leads & trails.trail;
    block.formGlyphs = block.leads & trails.formTrail;
  }
}

// The marks of the block at p, whose first bits (valid) belong to the text,
// from its classes; left bytes of the text, and kBlockReach in all, are
// readable from p. The glyphs are set only withGlyphs. Dates and markers
// are few, so each opener's word is looked at on its own.
FORMTEXT_ALWAYS_INLINE void markBlock(const unsigned char* p, std::size_t left, std::uint64_t valid,
                                      const ByteClasses& m, bool withGlyphs, bool& carry,
                                      BlockMarks& block) {
  const std::uint64_t starts = ~trailMask(m.lead & valid, carry) & valid;
  block.starts = starts;
  // A glyph needs its second byte inside the text.
  block.leads = m.glyphLead & starts & (left > 64 ? valid : valid >> 1);
  if (withGlyphs) {
    markGlyphs(p, block);
  } else {
    block.glyphs = block.formGlyphs = 0;
  }
  // Each opener's 4 bytes as one word, which the text need not fill: a
  // pair or a marker counts only where it ends inside the text.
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

// The marks of the block of text at `at` (below its size), as
// MarkScanner::next gives them.
FORMTEXT_ALWAYS_INLINE void stepBlock(PaddedView text, std::size_t at, bool withGlyphs, bool& carry,
                                      BlockMarks& block) {
  const std::size_t size = text.size();
  const std::size_t left = size - at;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data()) + at;
  block.base = at;
  const std::uint64_t valid =
      left >= 64 ? ~std::uint64_t{0} : bitsBelow(static_cast<unsigned>(left));
  markBlock(data, left, valid, blockClasses(data), withGlyphs, carry, block);
}

// Notes where first's date, marker and form glyph stand, for those it has
// not found yet, from a block of the line at line (without its glyphs):
// of its glyph leads, only those up to the first that makes a form are
// looked up.
FORMTEXT_ALWAYS_INLINE void noteFirstMarks(const unsigned char* line, const BlockMarks& block,
                                           FirstMarks& first) {
  constexpr std::size_t npos = std::string_view::npos;
  if (first.date == npos && block.dates != 0) first.date = block.base + lowestBit(block.dates);
  if (first.marker == npos && block.markers != 0)
    first.marker = block.base + lowestBit(block.markers);
  for (std::uint64_t c = first.formGlyph == npos ? block.leads : 0; c != 0; c &= c - 1) {
    const std::size_t at = block.base + lowestBit(c);
    if (makesFormAt(line + at)) {
      first.formGlyph = at;
      break;
    }
  }
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_BLOCK_STEP_H_
