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

}  // namespace

ByteClasses byteClassesScalar(const unsigned char* p) {
  ByteClasses m;
  for (unsigned i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (isLeadByte(static_cast<char>(p[i]))) m.lead |= bit;
    const Glyph* glyph = p[i] == kLead ? glyphWithTrail(static_cast<char>(p[i + 1])) : nullptr;
    if (glyph != nullptr) m.glyph |= bit;
    if (glyph != nullptr && glyph->makesForm) m.formGlyph |= bit;
    if (p[i] == '[' || p[i] == kSelectedMarker[0]) m.opener |= bit;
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

ByteClasses byteClassesSse2(const unsigned char* p) {
  // The lead range 0x81-0x9F, 0xE0-0xFC is one range once bit 5 is
  // flipped (0xA1-0xDC); adding 0xDF moves it to the bottom of the signed
  // bytes, where one comparison takes it.
  const __m128i flip = _mm_set1_epi8(0x20);
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0xDF));
  const __m128i above = _mm_set1_epi8(static_cast<char>(0xBC));
  ByteClasses m;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i x = load(p + 16 * lane), next = load(p + 16 * lane + 1);
    const __m128i lead = _mm_cmpgt_epi8(above, _mm_add_epi8(_mm_xor_si128(x, flip), shift));
    const __m128i lead81 = eq(x, kLead);
    const __m128i form = _mm_or_si128(_mm_or_si128(eq(next, kFormTrail0), eq(next, kFormTrail1)),
                                      _mm_or_si128(eq(next, kFormTrail3), eq(next, kFormTrail4)));
    const __m128i formGlyph = _mm_and_si128(lead81, form);
    m.lead |= bits(lead, lane);
    m.formGlyph |= bits(formGlyph, lane);
    m.glyph |= bits(_mm_or_si128(formGlyph, _mm_and_si128(lead81, eq(next, kDotTrail))), lane);
    m.opener |= bits(
        _mm_or_si128(eq(x, '['), eq(x, static_cast<unsigned char>(kSelectedMarker[0]))), lane);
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
ByteClasses byteClasses(const unsigned char* p) { return byteClassesSse2(p); }

std::span<const ByteClassesForm> byteClassesForms() {
  static const ByteClassesForm all[] = {byteClassesScalar, byteClassesSse2};
  return all;
}

#else

std::span<const ByteClassesForm> byteClassesForms() {
  static const ByteClassesForm all[] = {byteClassesScalar};
  return all;
}

ByteClasses byteClasses(const unsigned char* p) { return byteClassesScalar(p); }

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

namespace {

// The marks of the block at p from its classes, whose first bits (valid)
// belong to the text; left bytes of the text are readable from p. Dates
// and markers are few, so what follows an opener is checked byte by byte,
// never past the text.
void markBlock(const unsigned char* p, std::size_t left, std::uint64_t valid,
               const ByteClasses& m, bool& carry, BlockMarks& block) {
  const std::uint64_t starts = ~trailMask(m.lead & valid, carry) & valid;
  // A glyph needs its second byte inside the text.
  const std::uint64_t paired = left > 64 ? valid : valid >> 1;
  block.starts = starts;
  block.glyphs = m.glyph & starts & paired;
  block.formGlyphs = m.formGlyph & starts & paired;
  std::uint64_t dates = 0, markers = 0;
  for (std::uint64_t c = m.opener & starts; c != 0; c &= c - 1) {
    const unsigned i = lowestBit(c);
    const std::string_view rest(reinterpret_cast<const char*>(p) + i,
                                left - i < 4 ? left - i : 4);
    if (rest.starts_with("[]")) dates |= std::uint64_t{1} << i;
    if (rest == kSelectedMarker) markers |= std::uint64_t{1} << i;
  }
  block.dates = dates;
  block.markers = markers;
}

}  // namespace

bool MarkScanner::next(BlockMarks& block) {
  const std::size_t size = text_.size();
  if (at_ >= size) return false;
  const std::size_t left = size - at_;
  const auto* data = reinterpret_cast<const unsigned char*>(text_.data()) + at_;
  block.base = at_;
  at_ += 64;
  const std::uint64_t valid = left >= 64 ? ~std::uint64_t{0} : bitsBelow(static_cast<unsigned>(left));
  if (left > 64 || readable_ >= size + 64) {
    markBlock(data, left, valid, byteClasses(data), carry_, block);
    return true;
  }
  // The last block, copied: the bytes past the text may not be readable.
  unsigned char padded[65] = {};
  std::memcpy(padded, data, left);
  markBlock(data, left, valid, byteClasses(padded), carry_, block);
  return true;
}

LineMarks::LineMarks(std::string_view line, std::size_t readable)
    : line_(line), readable_(readable) {
  constexpr std::size_t npos = std::string_view::npos;
  auto take = [](std::size_t& at, const BlockMarks& block, std::uint64_t found) {
    if (at == npos && found != 0) at = block.base + lowestBit(found);
  };
  auto note = [&](const BlockMarks& block) {
    take(first_.date, block, block.dates);
    take(first_.formGlyph, block, block.formGlyphs);
    take(first_.marker, block, block.markers);
  };
  MarkScanner scanner(line, 0, readable);
  while (kept_ < kKept && scanner.next(blocks_[kept_])) note(blocks_[kept_++]);
  carry_ = scanner.carry();  // for reads past the kept blocks
  // A longer line is scanned on until all three are found.
  for (BlockMarks block; (first_.date == npos || first_.formGlyph == npos ||
                          first_.marker == npos) &&
                         scanner.next(block);)
    note(block);
}

}  // namespace formtext
