// Numbers in and out of text, the same on every platform and in every
// locale: "." is the decimal point and white space is the six bytes of
// byte_classes.h.
#ifndef FORMTEXT_TEXT_NUMBERS_H_
#define FORMTEXT_TEXT_NUMBERS_H_

#include "text/room.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/lanes.h"
#include "text/step_failure.h"

namespace formtext {

// The number at the start of text, after leading white space: an optional
// sign, then a decimal number (with optional point and e exponent), a
// hexadecimal one (0x, optional point, optional p exponent), inf, infinity
// or nan, nan(...) in any case. Whatever follows the number is ignored; an
// exponent letter without digits is not part of it. Correctly rounded.
// Throws StepFailure kInvalid when no number starts there, kOutOfRange when
// the value overflows or a non-zero value rounds to zero (subnormals read).
double readReal(std::string_view text);

// The fast path of readReal for what the host writes almost always: a
// plain decimal such as -12.375 with at most 15 digits and no exponent,
// read exactly. False, with value unchanged, for anything else,
// which readReal then hands to the full reader.
bool readPlainDecimal(std::string_view text, double& value);
// The same on the bytes from p, where the number starts (no white space
// before it), to end; gives where the number ends, or null where it
// declines.
// Inline: the head of every form item reads two.
const char* readPlainDecimal(const char* p, const char* end, double& value);

// Two words at once, the n1 bytes at p1 and the n3 bytes at p3, where each
// is exactly an optional sign and then 1 to 8 bytes of digits with at most
// one point (one digit at least): the values readPlainDecimal gives them.
// False, with one and three unchanged, where either word is anything
// else. Reads the 8 bytes after each word's sign: the caller promises they
// are readable. Inline, for the same reason.
bool readShortDecimals(const char* p1, std::size_t n1, const char* p3, std::size_t n3, double& one,
                       double& three);

// The base-10 integer at the start of text, after leading white space, with
// an optional sign. Throws StepFailure kInvalid when no digit starts there
// and kOutOfRange outside the 32-bit signed range.
std::int32_t readInt(std::string_view text);

// The bytes of the decimal text of any 64-bit integer, at most.
inline constexpr std::size_t kDecimalSize = 20;

// Writes the decimal digits of n, "-" in front when negative, nothing else,
// to out (kDecimalSize bytes); gives the end of what it wrote.
char* writeDecimal(std::int64_t n, char* out);

// End of the public part. ---------------------------------------------------

namespace numbers_detail {
// Powers of ten that a double holds exactly.
inline constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace numbers_detail

inline const char* readPlainDecimal(const char* p, const char* end, double& value) {
  if (p == end) return nullptr;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  // The digits before the point, then those after it, in one number.
  std::uint64_t digits = 0;
  const char* const start = p;
  auto digitsTo = [&digits, end](const char* q) {
    for (unsigned d; q != end && (d = static_cast<unsigned char>(*q) - unsigned{'0'}) < 10; ++q)
      digits = digits * 10 + d;
    return q;
  };
  p = digitsTo(p);
  const bool point = p != end && *p == '.';
  const char* const afterPoint = p + 1;
  if (point) p = digitsTo(afterPoint);
  // Digits read, leading zeros included: at most 15, so that the value and
  // its power of ten are exact doubles. No digit at all (inf, nan, a lone
  // point) is the full reader's to judge.
  const auto fraction = point ? static_cast<std::size_t>(p - afterPoint) : 0;
  const auto count = static_cast<std::size_t>(p - start) - (point ? 1 : 0);
  if (count - 1 >= 15) return nullptr;
  // An exponent, or the x of 0x, makes it another kind of number.
  if (p != end && ((*p | 0x20) == 'e' || (*p | 0x20) == 'x')) return nullptr;
  // Both operands are exact, so one correctly rounded division gives the
  // correctly rounded value. Fifteen digits fit a signed count, whose
  // conversion is one instruction.
  const double magnitude = static_cast<double>(static_cast<std::int64_t>(digits)) /
                           numbers_detail::kExactPowers[fraction];
  value = negative ? -magnitude : magnitude;
  return p;
}

inline bool readShortDecimals(const char* p1, std::size_t n1, const char* p3, std::size_t n3,
                              double& one, double& three) {
  if (n1 == 0 || n3 == 0) return false;
  const bool negative1 = *p1 == '-', negative3 = *p3 == '-';
  if (negative1 || *p1 == '+') ++p1, --n1;
  if (negative3 || *p3 == '+') ++p3, --n3;
  if (n1 - 1 >= 8 || n3 - 1 >= 8) return false;
#ifdef FORMTEXT_LANES_SSE2
  // Word 1 in bytes 0-7, word 3 in bytes 8-15; each byte's index in its
  // word, and masks from per-word counts compared with it.
  const __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p3)));
  const __m128i index = _mm_set_epi8(7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0);
  auto below = [&index](std::uint64_t count1, std::uint64_t count3) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;  // a count in every byte
    const std::uint64_t spread1 = count1 * kOnes, spread3 = count3 * kOnes;
    return _mm_cmpgt_epi8(
        _mm_set_epi64x(static_cast<long long>(spread3), static_cast<long long>(spread1)), index);
  };
  const __m128i inWord = below(n1, n3);
  const __m128i point = _mm_and_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('.')), inWord);
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i values = _mm_sub_epi8(x, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_max_epu8(values, nine), nine);
  if (_mm_movemask_epi8(_mm_andnot_si128(_mm_or_si128(digit, point), inWord)) != 0) return false;
  const auto points = static_cast<unsigned>(_mm_movemask_epi8(point));
  const unsigned point1 = points & 0xFF, point3 = points >> 8;
  if ((point1 & (point1 - 1)) != 0 || (point3 & (point3 - 1)) != 0) return false;
  // Where each point stands; at the word's end where it has none.
  const auto at1 = static_cast<unsigned>(std::countr_zero(point1 | 1u << n1));
  const auto at3 = static_cast<unsigned>(std::countr_zero(point3 | 1u << n3));
  const std::size_t digits1 = n1 - (point1 != 0), digits3 = n3 - (point3 != 0);
  if (digits1 == 0 || digits3 == 0) return false;
  // The point comes out: from it on, each byte is the next one's.
  const __m128i before = below(at1, at3);
  __m128i d = _mm_or_si128(_mm_and_si128(before, values),
                           _mm_andnot_si128(before, _mm_srli_si128(values, 1)));
  d = _mm_and_si128(d, below(digits1, digits3));
  // Pairs, then fours, the first digit weighing most.
  const __m128i zero = _mm_setzero_si128();
  const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
  const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(d, zero), tens),
                                        _mm_madd_epi16(_mm_unpackhi_epi8(d, zero), tens));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(fours));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(fours, fours)));
  // Each word's digits as the first of eight are the number times
  // 10^(8 - digits), and digits less the point's place is its fraction's
  // digits: the value is that over 10^(8 - place). Both operands are exact,
  // so the one correctly rounded division gives it correctly rounded.
  auto value = [](std::uint64_t fours2, unsigned at, bool negative) {
    const std::uint64_t eight = (fours2 & 0xFFFFFFFFu) * 10000 + (fours2 >> 32);
    const double magnitude = static_cast<double>(static_cast<std::int64_t>(eight)) /
                             numbers_detail::kExactPowers[8 - at];
    return negative ? -magnitude : magnitude;
  };
  one = value(low, at1, negative1);
  three = value(high, at3, negative3);
  return true;
#else
  // Past its sign, a word is digits and a point: a second sign is none.
  auto plain = [](const char* p, std::size_t n, double& value) {
    return *p != '-' && *p != '+' && readPlainDecimal(p, p + n, value) == p + n;
  };
  double a, b;
  if (!plain(p1, n1, a) || !plain(p3, n3, b)) return false;
  one = negative1 ? -a : a;
  three = negative3 ? -b : b;
  return true;
#endif
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_NUMBERS_H_
