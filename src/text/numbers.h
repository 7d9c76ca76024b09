// Numbers in and out of text, the same on every platform and in every
// locale: "." is the decimal point and white space is the six bytes of
// byte_classes.h.
#ifndef FORMTEXT_TEXT_NUMBERS_H_
#define FORMTEXT_TEXT_NUMBERS_H_

#include "text/room.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "text/always_inline.h"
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
// Always inline: the head of every form item reads two, and a call costs
// about a third of the read.
const char* readPlainDecimal(const char* p, const char* end, double& value);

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

FORMTEXT_ALWAYS_INLINE const char* readPlainDecimal(const char* p, const char* end, double& value) {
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

}  // namespace formtext

#endif  // FORMTEXT_TEXT_NUMBERS_H_
