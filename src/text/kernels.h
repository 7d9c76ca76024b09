// The vector kernels of the scans: each classifies the 64 bytes at p into
// bit masks, bit i for p[i]. Each has its plain form beside its SSE2 form;
// the SSE2 form serves wherever FORMTEXT_SSE2 is defined (every x86-64
// processor, unless FORMTEXT_SCALAR asks for the plain loops), and the
// tests hold the two to the same answers on random blocks.
#ifndef FORMTEXT_TEXT_KERNELS_H_
#define FORMTEXT_TEXT_KERNELS_H_

#include "text/room.h"

#include <cstddef>
#include <cstdint>

#include "text/byte_classes.h"
#include "text/glyphs.h"

// The one kernel switch: each kernel below is its SSE2 form or its plain
// one, as FORMTEXT_KERNEL(name) names it.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(FORMTEXT_SCALAR)
#define FORMTEXT_SSE2 1
#include <emmintrin.h>
#define FORMTEXT_KERNEL(name) name##Sse2
#else
#define FORMTEXT_KERNEL(name) name##Scalar
#endif

namespace formtext {

inline constexpr unsigned char kGlyphLeadByte = static_cast<unsigned char>(kGlyphLead);

#ifdef FORMTEXT_SSE2
namespace sse2 {
inline __m128i load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i equal(__m128i x, unsigned char c) {
  return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(c)));
}
inline std::uint64_t bits(__m128i m, std::size_t lane) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(m)))
         << (16 * lane);
}
}  // namespace sse2
#endif

// byteClasses: lead, a byte of the lead range; glyphLead, 0x81 (every
// glyph's lead byte); opener, "[" or "^" (a date or a marker may start).
struct ByteClasses {
  std::uint64_t lead = 0;
  std::uint64_t glyphLead = 0;
  std::uint64_t opener = 0;
};

inline ByteClasses byteClassesScalar(const unsigned char* p) {
  ByteClasses m;
  for (unsigned i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (isLeadByte(static_cast<char>(p[i]))) m.lead |= bit;
    if (p[i] == kGlyphLeadByte) m.glyphLead |= bit;
    if (p[i] == '[' || p[i] == static_cast<unsigned char>(kSelectedMarker[0])) m.opener |= bit;
  }
  return m;
}

#ifdef FORMTEXT_SSE2
inline ByteClasses byteClassesSse2(const unsigned char* p) {
  using namespace sse2;
  // The lead range 0x81-0x9F, 0xE0-0xFC is one range once bit 5 is
  // flipped (0xA1-0xDC); adding 0xDF moves it to the bottom of the signed
  // bytes, where one comparison takes it. 0x81 is a lead byte and "[" and
  // "^" are not, so one mask of the three splits by the lead mask.
  const __m128i flip = _mm_set1_epi8(0x20);
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0xDF));
  const __m128i above = _mm_set1_epi8(static_cast<char>(0xBC));
  std::uint64_t lead = 0, special = 0;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i x = load(p + 16 * lane);
    const __m128i leads = _mm_cmpgt_epi8(above, _mm_add_epi8(_mm_xor_si128(x, flip), shift));
    const __m128i specials = _mm_or_si128(_mm_or_si128(equal(x, '['), equal(x, kGlyphLeadByte)),
                                          equal(x, static_cast<unsigned char>(kSelectedMarker[0])));
    lead |= bits(leads, lane);
    special |= bits(specials, lane);
  }
  return {lead, special & lead, special & ~lead};
}
#endif

inline ByteClasses byteClasses(const unsigned char* p) { return FORMTEXT_KERNEL(byteClasses)(p); }

// glyphTrails: trail, p[i + 1] is the second byte of a glyph; formTrail, of
// one that makes a form. Reads p[1] to p[64].
struct GlyphTrails {
  std::uint64_t trail = 0;
  std::uint64_t formTrail = 0;
};

inline GlyphTrails glyphTrailsScalar(const unsigned char* p) {
  GlyphTrails m;
  for (unsigned i = 0; i < 64; ++i) {
    const Glyph* glyph = glyphWithTrail(static_cast<char>(p[i + 1]));
    if (glyph != nullptr) m.trail |= std::uint64_t{1} << i;
    if (glyph != nullptr && glyph->makesForm) m.formTrail |= std::uint64_t{1} << i;
  }
  return m;
}

#ifdef FORMTEXT_SSE2
inline GlyphTrails glyphTrailsSse2(const unsigned char* p) {
  using namespace sse2;
  GlyphTrails m;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i next = load(p + 16 * lane + 1);
    __m128i form = _mm_setzero_si128(), any = _mm_setzero_si128();
    for (const Glyph& glyph : kGlyphs) {
      const __m128i is = equal(next, static_cast<unsigned char>(glyph.bytes[1]));
      any = _mm_or_si128(any, is);
      if (glyph.makesForm) form = _mm_or_si128(form, is);
    }
    m.formTrail |= bits(form, lane);
    m.trail |= bits(any, lane);
  }
  return m;
}
#endif

inline GlyphTrails glyphTrails(const unsigned char* p) { return FORMTEXT_KERNEL(glyphTrails)(p); }

// lineFeedsAnd: lineFeeds, p[i] is a line feed; equal, p[i] is c.
struct LineFeedsAnd {
  std::uint64_t lineFeeds = 0;
  std::uint64_t equal = 0;
};

inline LineFeedsAnd lineFeedsAndScalar(const unsigned char* p, unsigned char c) {
  LineFeedsAnd m;
  for (unsigned i = 0; i < 64; ++i) {
    m.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
    m.equal |= std::uint64_t{p[i] == c} << i;
  }
  return m;
}

#ifdef FORMTEXT_SSE2
inline LineFeedsAnd lineFeedsAndSse2(const unsigned char* p, unsigned char c) {
  using namespace sse2;
  LineFeedsAnd m;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const __m128i x = load(p + 16 * lane);
    m.lineFeeds |= bits(equal(x, '\n'), lane);
    m.equal |= bits(equal(x, c), lane);
  }
  return m;
}
#endif

inline LineFeedsAnd lineFeedsAnd(const unsigned char* p, unsigned char c) {
  return FORMTEXT_KERNEL(lineFeedsAnd)(p, c);
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_KERNELS_H_
