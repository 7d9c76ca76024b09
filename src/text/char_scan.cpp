#include "text/char_scan.h"

#include <bit>
#include <cstring>

#include "text/always_inline.h"
#include "text/block_step.h"
#include "text/byte_classes.h"
#include "text/glyphs.h"
#include "text/kernel_set.h"

namespace formtext {

namespace {

// Bit i set where p[i] may open a candidate pair: 0x81 or "[", for the 16
// bytes at p.
unsigned editOpeners16(const unsigned char* p);

// Whether the pair at p, which an opener starts, is a candidate.
inline bool editPairAt(const unsigned char* p) {
  return p[0] == kGlyphLeadByte ? makesFormAt(p) : p[1] == ']';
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
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(eq(x, kGlyphLeadByte), eq(x, '['))));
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

// SSE2 serves every x86-64 processor.
GlyphTrails glyphTrails(const unsigned char* p) { return glyphTrailsSse2(p); }

namespace {
unsigned editOpeners16(const unsigned char* p) { return editOpeners16Sse2(p); }
}  // namespace

#else

namespace {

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
  for (unsigned i = 0; i < 16; ++i) opens |= unsigned{p[i] == kGlyphLeadByte || p[i] == '['} << i;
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

#endif

ByteClasses byteClasses(const unsigned char* p) { return blockClasses(p); }

void LineMarks::addGlyphs(BlockMarks& block) const {
  markGlyphs(reinterpret_cast<const unsigned char*>(line_.data()) + block.base, block);
}

bool MarkScanner::next(BlockMarks& block) {
  if (at_ >= text_.size()) return false;
  stepBlock(text_, at_, glyphs_, carry_, block);
  at_ += 64;
  return true;
}

LineMarks::LineMarks(PaddedView line) : line_(line) {
  constexpr std::size_t npos = std::string_view::npos;
  // Each block of the line, up to kKept, is there to be scanned.
  bool carry = false;
  const std::size_t blocks = (line.size() + 63) / 64;
  kept_ = blocks < kKept ? blocks : kKept;
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  for (std::size_t b = 0; b < kept_; ++b) {
    stepBlock(line, b * 64, false, carry, blocks_[b]);
    noteFirstMarks(p, blocks_[b], first_);
  }
  carry_ = carry;  // for reads past the kept blocks
  if (allKept()) return;
  // A longer line is scanned on until all three are found.
  MarkScanner scanner(line, kept_ * 64, carry);
  scanner.skipGlyphs();
  for (BlockMarks block;
       (first_.date == npos || first_.formGlyph == npos || first_.marker == npos) &&
       scanner.next(block);)
    noteFirstMarks(p, block, first_);
}

}  // namespace formtext
