// The 16-byte lane, inline for the per-line path: SSE2 on every x86-64
// processor, a plain loop elsewhere and in a FORMTEXT_SCALAR build, as the
// block scanner's kernels.
#ifndef FORMTEXT_TEXT_LANES_H_
#define FORMTEXT_TEXT_LANES_H_

#include "text/room.h"

#include <cstddef>

#include "text/always_inline.h"
#include "text/kernel_set.h"

namespace formtext {

// Bit i set where p[i] is a line feed, for the 16 bytes at p.
FORMTEXT_ALWAYS_INLINE unsigned lineFeeds16(const char* p) {
#ifdef FORMTEXT_SSE2
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))));
#else
  unsigned mask = 0;
  for (unsigned i = 0; i < 16; ++i) mask |= unsigned{p[i] == '\n'} << i;
  return mask;
#endif
}

// The classes of the 32 bytes at p that a form item's head is read from,
// bit i for p[i].
struct HeadLanes {
  unsigned whiteSpace;  // the six bytes of byte_classes.h
  unsigned quote;       // a double quote
  unsigned digit;       // 0-9
  unsigned point;       // "."
};
FORMTEXT_ALWAYS_INLINE HeadLanes headLanes32(const char* p) {
  HeadLanes lanes{0, 0, 0, 0};
#ifdef FORMTEXT_SSE2
  // Unsigned lo <= x <= hi, by one wrapping subtraction.
  auto inRange = [](__m128i x, char lo, char hi) {
    const __m128i width = _mm_set1_epi8(static_cast<char>(hi - lo));
    return _mm_cmpeq_epi8(_mm_max_epu8(_mm_sub_epi8(x, _mm_set1_epi8(lo)), width), width);
  };
  auto bits = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  for (unsigned lane = 0; lane < 2; ++lane) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + std::size_t{16} * lane));
    const unsigned shift = 16 * lane;
    lanes.whiteSpace |=
        bits(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), inRange(x, '\t', '\r'))) << shift;
    lanes.quote |= bits(_mm_cmpeq_epi8(x, _mm_set1_epi8('"'))) << shift;
    lanes.digit |= bits(inRange(x, '0', '9')) << shift;
    lanes.point |= bits(_mm_cmpeq_epi8(x, _mm_set1_epi8('.'))) << shift;
  }
#else
  for (unsigned i = 0; i < 32; ++i) {
    const char c = p[i];
    lanes.whiteSpace |= unsigned{c == ' ' || (c >= '\t' && c <= '\r')} << i;
    lanes.quote |= unsigned{c == '"'} << i;
    lanes.digit |= unsigned{c >= '0' && c <= '9'} << i;
    lanes.point |= unsigned{c == '.'} << i;
  }
#endif
  return lanes;
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_LANES_H_
