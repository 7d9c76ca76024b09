#include "text/numbers.h"

#include <charconv>
#include <system_error>

namespace formtext {

const char* ConversionError::what() const noexcept {
  return kind_ == Kind::kInvalid ? "not a number" : "number out of range";
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* skipWhiteSpace(const char* p, const char* end) {
  while (p != end && isWhiteSpace(*p)) ++p;
  return p;
}

void raiseFor(std::errc ec) {
  if (ec == std::errc::result_out_of_range)
    throw ConversionError(ConversionError::Kind::kOutOfRange);
  if (ec != std::errc()) throw ConversionError(ConversionError::Kind::kInvalid);
}

// A hexadecimal number needs a hex digit after "0x", possibly behind the
// point; without one, only the "0" before the x is the number.
bool startsHexNumber(const char* p, const char* end) {
  if (end - p < 3 || p[0] != '0' || (p[1] != 'x' && p[1] != 'X')) return false;
  if (isHexDigit(p[2])) return true;
  return p[2] == '.' && end - p >= 4 && isHexDigit(p[3]);
}

}  // namespace

double readReal(std::string_view text) {
  const char* p = skipWhiteSpace(text.data(), text.data() + text.size());
  const char* end = text.data() + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // from_chars takes a sign of its own; a second one is no number.
  if (p == end || *p == '+' || *p == '-')
    throw ConversionError(ConversionError::Kind::kInvalid);
  double value = 0;
  std::from_chars_result result;
  if (startsHexNumber(p, end)) {
    result = std::from_chars(p + 2, end, value, std::chars_format::hex);
  } else {
    result = std::from_chars(p, end, value, std::chars_format::general);
  }
  raiseFor(result.ec);
  return negative ? -value : value;
}

std::int32_t readInt(std::string_view text) {
  const char* end = text.data() + text.size();
  const char* p = skipWhiteSpace(text.data(), end);
  // from_chars takes "-" but not "+"; both need a digit after them.
  const char* digits = (p != end && (*p == '+' || *p == '-')) ? p + 1 : p;
  if (digits == end || !isDigit(*digits))
    throw ConversionError(ConversionError::Kind::kInvalid);
  if (*p == '+') p = digits;
  std::int32_t value = 0;
  raiseFor(std::from_chars(p, end, value).ec);
  return value;
}

std::string toDecimalText(std::int32_t n) {
  char buf[16];
  auto result = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, result.ptr);
}

}  // namespace formtext
