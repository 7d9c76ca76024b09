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

namespace {

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// readPlainDecimal on the bytes from p, where the number starts (no white
// space before it), to end; gives where the number ends, or null where it
// declines.
const char* plainDecimalAt(const char* p, const char* end, double& value) {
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
  const double magnitude =
      static_cast<double>(static_cast<std::int64_t>(digits)) / kExactPowers[fraction];
  value = negative ? -magnitude : magnitude;
  return p;
}

}  // namespace

bool readPlainDecimal(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  return plainDecimalAt(skipWhiteSpace(text.data(), end), end, value) != nullptr;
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
