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

#endif  // FORMTEXT_TEXT_ALWAYS_INLINE_H_
