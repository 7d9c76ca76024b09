#include "text/char_scan.h"

#include <bit>
#include <cstring>

#include "text/always_inline.h"
#include "text/byte_classes.h"
#include "text/glyphs.h"

// FORMTEXT_SCALAR (the "scalar" preset) runs every scan on the scalar
// kernels, so that the tests hold them to the vector ones' answers.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(FORMTEXT_SCALAR)
#define FORMTEXT_SSE2 1
#include <emmintrin.h>
#endif

namespace formtext {

namespace {

constexpr unsigned char kLead = static_cast<unsigned char>(kGlyphLead);

// What follows a glyph lead: bit 0 set for a glyph, bit 1 for one that
// makes a form.
struct TrailKinds {
  unsigned char kind[256] = {};
  constexpr TrailKinds() {
    for (const Glyph& glyph : kGlyphs)
      kind[static_cast<unsigned char>(glyph.bytes[1])] = glyph.makesForm ? 3 : 1;
  }
};
constexpr TrailKinds kTrailKinds;

// Whether the glyph lead at p, with its second byte, makes a form glyph.
inline bool makesFormAt(const unsigned char* p) { return kTrailKinds.kind[p[1]] >> 1 != 0; }

}  // namespace

namespace {

// Bit i set where p[i] may open a candidate pair: 0x81 or "[", for the 16
// bytes at p.
unsigned editOpeners16(const unsigned char* p);

// Whether the pair at p, which an opener starts, is a candidate.
inline bool editPairAt(const unsigned char* p) {
  return p[0] == kLead ? makesFormAt(p) : p[1] == ']';
}

}  // namespace

bool mayHoldDateOrForm(PaddedView text) {
  const std::size_t n = text.size();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  // A pair needs its second byte inside the text. Openers are found 32
  // bytes at a time, as the first candidate of a form mostly stands in the
  // first 32, and looked at one by one, up to the first candidate.
  for (std::size_t q = 0; q + 1 < n; q += 32) {
    std::uint32_t opens = editOpeners16(p + q) | (editOpeners16(p + q + 16) << 16);
    if (n - 1 - q < 32) opens &= (std::uint32_t{1} << (n - 1 - q)) - 1;
    for (; opens != 0; opens &= opens - 1) {
      if (editPairAt(p + q + static_cast<unsigned>(std::countr_zero(opens)))) return true;
    }
  }
  return false;
}

#ifdef FORMTEXT_SSE2

namespace {

inline __m128i load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i eq(__m128i x, unsigned char c) {
  return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(c)));
}

// Unsigned lo <= x <= hi, by one wrapping subtraction.
inline __m128i inRange(__m128i x, unsigned char lo, unsigned char hi) {
  const __m128i width = _mm_set1_epi8(static_cast<char>(hi - lo));
  const __m128i t = _mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(lo)));
  return _mm_cmpeq_epi8(_mm_max_epu8(t, width), width);
}

inline std::uint64_t bits(__m128i m, std::size_t lane) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(m)))
         << (16 * lane);
}

}  // namespace

// The second bytes of the glyphs, those that make a form first.
constexpr unsigned char kFormTrail0 = static_cast<unsigned char>(kGlyphs[0].bytes[1]);
constexpr unsigned char kFormTrail1 = static_cast<unsigned char>(kGlyphs[1].bytes[1]);
constexpr unsigned char kDotTrail = static_cast<unsigned char>(kGlyphs[2].bytes[1]);
constexpr unsigned char kFormTrail3 = static_cast<unsigned char>(kGlyphs[3].bytes[1]);
constexpr unsigned char kFormTrail4 = static_cast<unsigned char>(kGlyphs[4].bytes[1]);
static_assert(kGlyphs.size() == 5 && !kGlyphs[2].makesForm && kGlyphs[0].makesForm &&
                  kGlyphs[1].makesForm && kGlyphs[3].makesForm && kGlyphs[4].makesForm,
              "the vector form knows the glyph table's shape");

FORMTEXT_ALWAYS_INLINE ByteClasses byteClassesSse2(const unsigned char* p) {
  // The lead range 0x81-0x9F, 0xE0-0xFC is one range once bit 5 is
  // flipped (0xA1-0xDC); adding 0xDF moves it to the bottom of the signed
  // bytes, where one comparison takes it.
  const __m128i flip = _mm_set1_epi8(0x20);
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0xDF));
  const __m128i above = _mm_set1_epi8(static_cast<char>(0xBC));
  // 0x81 is the one lead byte of the three that the marks begin with: one
  // mask of all three splits by the lead mask.
  std::uint64_t lead = 0, special = 0;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i x = load(p + 16 * lane);
    lead |= bits(_mm_cmpgt_epi8(above, _mm_add_epi8(_mm_xor_si128(x, flip), shift)), lane);
    special |= bits(_mm_or_si128(_mm_or_si128(eq(x, '['), eq(x, kLead)),
                                 eq(x, static_cast<unsigned char>(kSelectedMarker[0]))),
                    lane);
  }
  return {lead, special & lead, special & ~lead};
}

GlyphTrails glyphTrailsSse2(const unsigned char* p) {
  GlyphTrails m;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i next = load(p + 16 * lane + 1);
    const __m128i form = _mm_or_si128(_mm_or_si128(eq(next, kFormTrail0), eq(next, kFormTrail1)),
                                      _mm_or_si128(eq(next, kFormTrail3), eq(next, kFormTrail4)));
    m.formTrail |= bits(form, lane);
    m.trail |= bits(_mm_or_si128(form, eq(next, kDotTrail)), lane);
  }
  return m;
}

FORMTEXT_ALWAYS_INLINE unsigned editOpeners16Sse2(const unsigned char* p) {
  const __m128i x = load(p);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(eq(x, kLead), eq(x, '['))));
}

std::uint64_t lineFeedMask(const unsigned char* p) {
  std::uint64_t mask = 0;
  for (std::size_t lane = 0; lane < 4; ++lane) mask |= bits(eq(load(p + 16 * lane), '\n'), lane);
  return mask;
}

LineFeedsAnd lineFeedsAnd(const unsigned char* p, unsigned char c) {
  LineFeedsAnd masks{0, 0};
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i x = load(p + 16 * lane);
    masks.lineFeeds |= bits(eq(x, '\n'), lane);
    masks.equal |= bits(eq(x, c), lane);
  }
  return masks;
}

WhiteSpaceAnd whiteSpaceAnd(const unsigned char* p, unsigned char c, std::size_t bytes) {
  WhiteSpaceAnd masks{0, 0};
  for (std::size_t lane = 0; lane < bytes / 16; ++lane) {
    const __m128i x = load(p + 16 * lane);
    masks.whiteSpace |= bits(_mm_or_si128(eq(x, ' '), inRange(x, '\t', '\r')), lane);
    masks.equal |= bits(eq(x, c), lane);
  }
  return masks;
}

// SSE2 serves every x86-64 processor.
GlyphTrails glyphTrails(const unsigned char* p) { return glyphTrailsSse2(p); }

namespace {
unsigned editOpeners16(const unsigned char* p) { return editOpeners16Sse2(p); }
}  // namespace

#else

namespace {

ByteClasses byteClassesScalar(const unsigned char* p) {
  ByteClasses m;
  for (unsigned i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (isLeadByte(static_cast<char>(p[i]))) m.lead |= bit;
    if (p[i] == kLead) m.glyphLead |= bit;
    if (p[i] == '[' || p[i] == kSelectedMarker[0]) m.opener |= bit;
  }
  return m;
}

GlyphTrails glyphTrailsScalar(const unsigned char* p) {
  GlyphTrails m;
  for (unsigned i = 0; i < 64; ++i) {
    const Glyph* glyph = glyphWithTrail(static_cast<char>(p[i + 1]));
    if (glyph != nullptr) m.trail |= std::uint64_t{1} << i;
    if (glyph != nullptr && glyph->makesForm) m.formTrail |= std::uint64_t{1} << i;
  }
  return m;
}

}  // namespace

GlyphTrails glyphTrails(const unsigned char* p) { return glyphTrailsScalar(p); }

namespace {
unsigned editOpeners16(const unsigned char* p) {
  unsigned opens = 0;
  for (unsigned i = 0; i < 16; ++i) opens |= unsigned{p[i] == kLead || p[i] == '['} << i;
  return opens;
}
}  // namespace

std::uint64_t lineFeedMask(const unsigned char* p) {
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; ++i) mask |= std::uint64_t{p[i] == '\n'} << i;
  return mask;
}

LineFeedsAnd lineFeedsAnd(const unsigned char* p, unsigned char c) {
  LineFeedsAnd masks{0, 0};
  for (unsigned i = 0; i < 64; ++i) {
    masks.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
    masks.equal |= std::uint64_t{p[i] == c} << i;
  }
  return masks;
}

WhiteSpaceAnd whiteSpaceAnd(const unsigned char* p, unsigned char c, std::size_t bytes) {
  WhiteSpaceAnd masks{0, 0};
  for (unsigned i = 0; i < bytes; ++i) {
    masks.whiteSpace |= std::uint64_t{isWhiteSpace(static_cast<char>(p[i]))} << i;
    masks.equal |= std::uint64_t{p[i] == c} << i;
  }
  return masks;
}

#endif

namespace {

// byteClasses, inside the block step.
FORMTEXT_ALWAYS_INLINE ByteClasses classesOf(const unsigned char* p) {
#ifdef FORMTEXT_SSE2
  return byteClassesSse2(p);
#else
  return byteClassesScalar(p);
#endif
}

}  // namespace

ByteClasses byteClasses(const unsigned char* p) { return classesOf(p); }

namespace {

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

// The marks of the block at p, whose first bits (valid) belong to the text,
// from its classes; left bytes of the text, and kBlockReach in all, are
// readable from p. A few glyph leads, as ordinary text has, are looked up
// one by one, many by a mask; without withGlyphs, none. Dates and markers
// are few, so each opener's word is looked at on its own.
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
  markBlock(data, left, valid, classesOf(data), withGlyphs, carry, block);
}

}  // namespace

void LineMarks::addGlyphs(BlockMarks& block) const {
  markGlyphs(reinterpret_cast<const unsigned char*>(line_.data()) + block.base, block);
}

ShortLineMarks::ShortLineMarks(PaddedView line) : line_(line) {
  bool carry = false;
  stepBlock(line, 0, false, carry, block_);
  if (block_.dates != 0) first_.date = lowestBit(block_.dates);
  if (block_.markers != 0) first_.marker = lowestBit(block_.markers);
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  for (std::uint64_t c = block_.leads; c != 0; c &= c - 1) {
    const unsigned i = lowestBit(c);
    if (makesFormAt(p + i)) {
      first_.formGlyph = i;
      break;
    }
  }
}

BlockMarks ShortLineMarks::blockFrom(std::size_t from) const {
  BlockMarks block = block_;
  markGlyphs(reinterpret_cast<const unsigned char*>(line_.data()), block);
  clearMarksBelow(block, static_cast<unsigned>(from));
  return block;
}

bool MarkScanner::next(BlockMarks& block) {
  if (at_ >= text_.size()) return false;
  stepBlock(text_, at_, glyphs_, carry_, block);
  at_ += 64;
  return true;
}

LineMarks::LineMarks(PaddedView line) : line_(line) {
  constexpr std::size_t npos = std::string_view::npos;
  auto take = [](std::size_t& at, const BlockMarks& block, std::uint64_t found) {
    if (at == npos && found != 0) at = block.base + lowestBit(found);
  };
  auto note = [&](const BlockMarks& block) {
    take(first_.date, block, block.dates);
    take(first_.formGlyph, block, block.formGlyphs);
    take(first_.marker, block, block.markers);
  };
  // Each block of the line, up to kKept, is there to be scanned; of its
  // glyph leads, only those up to the first that makes a form are looked
  // up.
  bool carry = false;
  const std::size_t blocks = (line.size() + 63) / 64;
  kept_ = blocks < kKept ? blocks : kKept;
  for (std::size_t b = 0; b < kept_; ++b) {
    BlockMarks& block = blocks_[b];
    stepBlock(line, b * 64, false, carry, block);
    take(first_.date, block, block.dates);
    take(first_.marker, block, block.markers);
    if (first_.formGlyph != npos) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data()) + block.base;
    for (std::uint64_t c = block.leads; c != 0; c &= c - 1) {
      const unsigned i = lowestBit(c);
      if (makesFormAt(p + i)) {
        first_.formGlyph = block.base + i;
        break;
      }
    }
  }
  carry_ = carry;  // for reads past the kept blocks
  if (allKept()) return;
  // A longer line is scanned on until all three are found.
  MarkScanner scanner(line, kept_ * 64, carry);
  for (BlockMarks block;
       (first_.date == npos || first_.formGlyph == npos || first_.marker == npos) &&
       scanner.next(block);)
    note(block);
}

}  // namespace formtext
