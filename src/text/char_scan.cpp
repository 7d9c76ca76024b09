#include "text/char_scan.h"

#include <cstring>

#include "text/byte_classes.h"
#include "text/glyphs.h"

#if defined(__SSE2__) || defined(_M_X64)
#define FORMTEXT_SSE2 1
#include <emmintrin.h>
#endif

namespace formtext {

namespace {

constexpr unsigned char kLead = static_cast<unsigned char>(kGlyphLead);
constexpr unsigned char kMarker2 = static_cast<unsigned char>(kSelectedMarker[2]);
constexpr unsigned char kMarker3 = static_cast<unsigned char>(kSelectedMarker[3]);

bool isGlyphTrail(unsigned char b, bool formOnly) {
  const Glyph* glyph = glyphWithTrail(static_cast<char>(b));
  return glyph != nullptr && (!formOnly || glyph->makesForm);
}

}  // namespace

ByteMasks byteMasksScalar(const unsigned char* p) {
  ByteMasks m;
  for (unsigned i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (isLeadByte(static_cast<char>(p[i]))) m.lead |= bit;
    if (p[i] == kLead && isGlyphTrail(p[i + 1], false)) m.glyph |= bit;
    if (p[i] == kLead && isGlyphTrail(p[i + 1], true)) m.formGlyph |= bit;
    if (p[i] == '[' && p[i + 1] == ']') m.date |= bit;
    if (p[i] == kSelectedMarker[0] && p[i + 1] == kSelectedMarker[1] && p[i + 2] == kMarker2 &&
        p[i + 3] == kMarker3)
      m.marker |= bit;
  }
  return m;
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

ByteMasks byteMasksSse2(const unsigned char* p) {
  ByteMasks m;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const unsigned char* q = p + 16 * lane;
    const __m128i x0 = load(q), x1 = load(q + 1), x2 = load(q + 2), x3 = load(q + 3);
    const __m128i lead = _mm_or_si128(inRange(x0, 0x81, 0x9F), inRange(x0, 0xE0, 0xFC));
    const __m128i form = _mm_or_si128(_mm_or_si128(eq(x1, kFormTrail0), eq(x1, kFormTrail1)),
                                      _mm_or_si128(eq(x1, kFormTrail3), eq(x1, kFormTrail4)));
    const __m128i lead81 = eq(x0, kLead);
    const __m128i formGlyph = _mm_and_si128(lead81, form);
    m.lead |= bits(lead, lane);
    m.formGlyph |= bits(formGlyph, lane);
    m.glyph |= bits(_mm_or_si128(formGlyph, _mm_and_si128(lead81, eq(x1, kDotTrail))), lane);
    m.date |= bits(_mm_and_si128(eq(x0, '['), eq(x1, ']')), lane);
    m.marker |= bits(_mm_and_si128(_mm_and_si128(eq(x0, '^'), eq(x1, 'o')),
                                   _mm_and_si128(eq(x2, kMarker2), eq(x3, kMarker3))),
                     lane);
  }
  return m;
}

std::uint64_t lineFeedMask(const unsigned char* p) {
  std::uint64_t mask = 0;
  for (std::size_t lane = 0; lane < 4; ++lane) mask |= bits(eq(load(p + 16 * lane), '\n'), lane);
  return mask;
}

std::uint64_t whiteSpaceMask(const unsigned char* p) {
  std::uint64_t mask = 0;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i x = load(p + 16 * lane);
    mask |= bits(_mm_or_si128(eq(x, ' '), inRange(x, '\t', '\r')), lane);
  }
  return mask;
}

// AVX2 was measured here too: no gain, as the masks are no longer what a
// run waits for, so SSE2 serves every x86-64.
ByteMasks byteMasks(const unsigned char* p) { return byteMasksSse2(p); }

std::span<const ByteMasksForm> byteMasksForms() {
  static const ByteMasksForm all[] = {byteMasksScalar, byteMasksSse2};
  return all;
}

#else

std::span<const ByteMasksForm> byteMasksForms() {
  static const ByteMasksForm all[] = {byteMasksScalar};
  return all;
}

ByteMasks byteMasks(const unsigned char* p) { return byteMasksScalar(p); }

std::uint64_t lineFeedMask(const unsigned char* p) {
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; ++i) mask |= std::uint64_t{p[i] == '\n'} << i;
  return mask;
}

std::uint64_t whiteSpaceMask(const unsigned char* p) {
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; ++i)
    mask |= std::uint64_t{isWhiteSpace(static_cast<char>(p[i]))} << i;
  return mask;
}

#endif

bool wordsOneAndThree(std::string_view text, std::string_view& one, std::string_view& three) {
  const std::size_t n = text.size();
  unsigned char padded[64];
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (n < 64) {
    // Blanks after the text end its last word and start no other.
    std::memset(padded, ' ', sizeof padded);
    if (n > 0) std::memcpy(padded, p, n);
    p = padded;
  }
  const std::uint64_t word = ~whiteSpaceMask(p);
  const std::uint64_t starts = word & ~(word << 1);
  const std::uint64_t lasts = word & ~(word >> 1);  // the last byte of each word
  // Word k, or empty where the text has fewer words; false where it may go
  // on past the mask.
  auto take = [&](int k, std::string_view& out) {
    std::uint64_t s = starts;
    for (int i = 0; i < k && s != 0; ++i) s &= s - 1;
    if (s == 0) return n <= 64;
    const unsigned first = lowestBit(s);
    const unsigned last = lowestBit(lasts & ~bitsBelow(first));
    if (last == 63 && n > 64) return false;
    out = text.substr(first, last - first + 1);
    return true;
  };
  std::string_view a, b;
  if (!take(1, a) || !take(3, b)) return false;
  one = a;
  three = b;
  return true;
}

bool MarkScanner::next(BlockMarks& block) {
  const std::size_t size = text_.size();
  if (at_ >= size) return false;
  const std::size_t left = size - at_;
  const auto* data = reinterpret_cast<const unsigned char*>(text_.data()) + at_;
  ByteMasks m;
  std::uint64_t valid = ~std::uint64_t{0};
  if (left >= 64 + 3) {
    m = byteMasks(data);
  } else {
    // The last block: a copy with zeros after the text, which match nothing.
    unsigned char padded[64 + 3] = {};
    const std::size_t n = left < 64 ? left : 64;
    std::memcpy(padded, data, left < sizeof padded ? left : sizeof padded);
    m = byteMasks(padded);
    if (n < 64) valid = bitsBelow(static_cast<unsigned>(n));
  }
  const std::uint64_t starts = ~trailMask(m.lead & valid, carry_) & valid;
  block.base = at_;
  block.starts = starts;
  block.glyphs = m.glyph & starts;
  block.formGlyphs = m.formGlyph & starts;
  block.dates = m.date & starts;
  block.markers = m.marker & starts;
  at_ += 64;
  return true;
}

LineMarks::LineMarks(std::string_view line) : line_(line) {
  MarkScanner scanner(line, 0);
  while (kept_ < kKept && scanner.next(blocks_[kept_])) ++kept_;
  carry_ = scanner.carry();  // for reads past the kept blocks
}

}  // namespace formtext
