// Where the per-line path overrules the compiler's inlining.
//
// FORMTEXT_ALWAYS_INLINE: a small step of the per-line path that goes
// inside its caller, where the compiler would keep a call whose set-up
// costs more than the step itself.
#ifndef FORMTEXT_TEXT_ALWAYS_INLINE_H_
#define FORMTEXT_TEXT_ALWAYS_INLINE_H_

#if defined(__GNUC__)
#define FORMTEXT_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define FORMTEXT_ALWAYS_INLINE __forceinline
#else
#define FORMTEXT_ALWAYS_INLINE inline
#endif

// FORMTEXT_NOINLINE: a hot loop kept out of its caller, so that the
// caller's other values do not take the registers the loop needs.
#if defined(__GNUC__)
#define FORMTEXT_NOINLINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define FORMTEXT_NOINLINE __declspec(noinline)
#else
#define FORMTEXT_NOINLINE
#endif

#endif  // FORMTEXT_TEXT_ALWAYS_INLINE_H_
