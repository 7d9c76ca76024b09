// The 16-byte lane, inline for the per-line path: SSE2 on every x86-64
// processor, a plain loop elsewhere and in a FORMTEXT_SCALAR build, as the
// block scanner's kernels.
#ifndef FORMTEXT_TEXT_LANES_H_
#define FORMTEXT_TEXT_LANES_H_

#include "text/room.h"

#if (defined(__SSE2__) || defined(_M_X64)) && !defined(FORMTEXT_SCALAR)
#include <emmintrin.h>
#define FORMTEXT_LANES_SSE2 1
#endif

#include "text/always_inline.h"

namespace formtext {

// Bit i set where p[i] is a line feed, for the 16 bytes at p.
FORMTEXT_ALWAYS_INLINE unsigned lineFeeds16(const char* p) {
#ifdef FORMTEXT_LANES_SSE2
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))));
#else
  unsigned mask = 0;
  for (unsigned i = 0; i < 16; ++i) mask |= unsigned{p[i] == '\n'} << i;
  return mask;
#endif
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_LANES_H_
