// Numbers in and out of text, the same on every platform and in every
// locale: "." is the decimal point and white space is the six bytes of
// byte_classes.h.
#ifndef FORMTEXT_TEXT_NUMBERS_H_
#define FORMTEXT_TEXT_NUMBERS_H_

#include "text/room.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// The base-10 integer at the start of text, after leading white space, with
// an optional sign. Throws StepFailure kInvalid when no digit starts there
// and kOutOfRange outside the 32-bit signed range.
std::int32_t readInt(std::string_view text);

// The bytes of the decimal text of any 64-bit integer, at most.
inline constexpr std::size_t kDecimalSize = 20;

// Writes the decimal digits of n, "-" in front when negative, nothing else,
// to out (kDecimalSize bytes); gives the end of what it wrote.
char* writeDecimal(std::int64_t n, char* out);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_NUMBERS_H_
