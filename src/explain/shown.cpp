#include "explain/shown.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "text/text_bytes.h"

namespace formtext {

std::string toUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::string_view c = text.substr(i, charLengthAt(text, i));
    i += c.size();
    const unsigned char b = static_cast<unsigned char>(c[0]);
    if (c.size() == 1 && b < 0x80 && b >= 0x20 && b != 0x7F) {
      out += c[0];  // plain ASCII, the common case
    } else if (b < 0x20 || b == 0x7F || !appendCp932AsUtf8(c, out)) {
      for (unsigned char byte : c) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%02X>", byte);
        out += hex;
      }
    }
  }
  return out;
}

std::string_view cp932Prefix(std::string_view text, std::size_t most) {
  std::size_t end = 0;
  for (std::size_t next; end < text.size() && (next = end + charLengthAt(text, end)) <= most;)
    end = next;
  return text.substr(0, end);
}

std::string utf8Shortened(std::string_view text, std::size_t most) {
  if (text.size() <= most) return std::string(text);
  constexpr std::string_view kEllipsis = "\u2026";
  std::size_t end = most >= kEllipsis.size() ? most - kEllipsis.size() : 0;
  // Back to the start of a character: never onto a continuation byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)).append(kEllipsis);
}

std::string formatNumber(double value) {
  if (std::isnan(value)) return "NaN";  // never "-nan"
  char buf[64];
  // Whole numbers as whole numbers in plain digits (-100000, not -1e+05),
  // up to 21 digits, so that every figure is written one way; the rest in
  // their shortest form.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e21) {
    auto whole = std::to_chars(buf, buf + sizeof buf, value + 0.0, std::chars_format::fixed, 0);
    return std::string(buf, whole.ptr);
  }
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, result.ptr);
  // A power of ten as people write it, never 1e+305: 1.5×10^305.
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  if (exponent.starts_with('+')) exponent.erase(0, 1);
  return text.substr(0, e) + "\u00D710^" + exponent;
}

}  // namespace formtext
