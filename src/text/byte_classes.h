// The byte classes of code page 932 text, for all the code that reads it.
//
// A character is one byte or, after a lead byte, two. White space is exactly
// the six bytes 0x09 to 0x0D and 0x20; bytes 0x80 to 0xFF are never white
// space, so cutting at white space never cuts a two-byte character.
#ifndef FORMTEXT_TEXT_BYTE_CLASSES_H_
#define FORMTEXT_TEXT_BYTE_CLASSES_H_

#include "text/room.h"

#include <cstddef>
#include <string_view>

namespace formtext {

// True for the lead bytes of code page 932: 0x81 to 0x9F and 0xE0 to 0xFC.
constexpr bool isLeadByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True for tab, LF, VT, FF, CR and blank.
constexpr bool isWhiteSpace(char c) {
  return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// Bytes of the character that starts at i: 2 after a lead byte, else 1.
// A lead byte as the text's last byte is a character of its own.
constexpr std::size_t charLengthAt(std::string_view text, std::size_t i) {
  return isLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_BYTE_CLASSES_H_
