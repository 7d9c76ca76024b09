// The one switch of the scan kernels: FORMTEXT_SSE2 is defined where every
// kernel runs on SSE2 (every x86-64 processor), with its intrinsics
// included; elsewhere, and in a FORMTEXT_SCALAR build (the "scalar"
// preset, which the tests hold to the vector kernels' answers), every
// kernel runs its plain loop.
#ifndef FORMTEXT_TEXT_KERNEL_SET_H_
#define FORMTEXT_TEXT_KERNEL_SET_H_

#include "text/room.h"

#if (defined(__SSE2__) || defined(_M_X64)) && !defined(FORMTEXT_SCALAR)
#define FORMTEXT_SSE2 1
#include <emmintrin.h>
#endif

#endif  // FORMTEXT_TEXT_KERNEL_SET_H_
