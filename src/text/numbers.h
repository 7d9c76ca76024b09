// Numbers in and out of text, the same on every platform and in every
// locale: "." is the decimal point, white space is exactly the bytes 0x09 to
// 0x0D and 0x20, and bytes 0x80 to 0xFF are never white space.
#ifndef FORMTEXT_TEXT_NUMBERS_H_
#define FORMTEXT_TEXT_NUMBERS_H_

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace formtext {

// The one failure that reading a number raises. Carries no allocated text,
// so it can be made and thrown whatever state memory is in.
class ConversionError : public std::exception {
 public:
  enum class Kind { kInvalid, kOutOfRange };
  explicit ConversionError(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  const char* what() const noexcept override;

 private:
  Kind kind_;
};

// True for the six white-space bytes: tab, LF, VT, FF, CR and blank.
constexpr bool isWhiteSpace(char c) {
  return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// The number at the start of text, after leading white space: an optional
// sign, then a decimal number (with optional point and e exponent), a
// hexadecimal one (0x, optional point, optional p exponent), inf, infinity
// or nan, nan(...) in any case. Whatever follows the number is ignored; an
// exponent letter without digits is not part of it. Correctly rounded.
// Throws kInvalid when no number starts there, kOutOfRange when the value
// overflows or a non-zero value rounds to zero (subnormals read fine).
double readReal(std::string_view text);

// The base-10 integer at the start of text, after leading white space, with
// an optional sign. Throws kInvalid when no digit starts there and
// kOutOfRange outside the 32-bit signed range.
std::int32_t readInt(std::string_view text);

// Decimal digits of n, "-" in front when negative, nothing else.
std::string toDecimalText(std::int32_t n);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_NUMBERS_H_
