#include "text/numbers.h"

#include <charconv>
#include <system_error>

#include "text/byte_classes.h"

namespace formtext {

namespace {

const char* skipWhiteSpace(const char* p, const char* end) {
  while (p != end && isWhiteSpace(*p)) ++p;
  return p;
}

void raiseFor(std::errc ec) {
  if (ec == std::errc::result_out_of_range) throw StepFailure(StepFailure::Kind::kOutOfRange);
  if (ec != std::errc()) throw StepFailure(StepFailure::Kind::kInvalid);
}

// A hexadecimal number needs a hex digit after "0x", possibly behind the
// point; without one, only the "0" before the x is the number.
bool startsHexNumber(const char* p, const char* end) {
  if (end - p < 3 || p[0] != '0' || (p[1] != 'x' && p[1] != 'X')) return false;
  if (isHexDigit(p[2])) return true;
  return p[2] == '.' && end - p >= 4 && isHexDigit(p[3]);
}

// Past an optional sign; negative tells which.
const char* skipSign(const char* p, const char* end, bool& negative) {
  negative = p != end && *p == '-';
  return p != end && (*p == '+' || *p == '-') ? p + 1 : p;
}

double readFull(std::string_view text) {
  const char* end = text.data() + text.size();
  bool negative = false;
  const char* p = skipSign(skipWhiteSpace(text.data(), end), end, negative);
  // from_chars takes a sign of its own; a second one is no number.
  if (p == end || *p == '+' || *p == '-') throw StepFailure(StepFailure::Kind::kInvalid);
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

}  // namespace

bool readPlainDecimal(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  return readPlainDecimal(skipWhiteSpace(text.data(), end), end, value) != nullptr;
}

double readReal(std::string_view text) {
  double value;
  if (readPlainDecimal(text, value)) return value;
  return readFull(text);
}

std::int32_t readInt(std::string_view text) {
  const char* end = text.data() + text.size();
  const char* p = skipWhiteSpace(text.data(), end);
  // from_chars takes "-" but not "+"; both need a digit after them.
  const char* digits = (p != end && (*p == '+' || *p == '-')) ? p + 1 : p;
  if (digits == end || !isDigit(*digits)) throw StepFailure(StepFailure::Kind::kInvalid);
  if (*p == '+') p = digits;
  std::int32_t value = 0;
  raiseFor(std::from_chars(p, end, value).ec);
  return value;
}

char* writeDecimal(std::int64_t n, char* out) {
  return std::to_chars(out, out + kDecimalSize, n).ptr;
}

}  // namespace formtext
