// Byte-string helpers for code page 932 text.
//
// Text is never converted: lengths and positions count bytes, and a
// character is one byte or, after a lead byte, two. Searches count only
// occurrences that begin at a character boundary, found by walking the
// text from its start, so that the second byte of a two-byte character
// (ー is 81 5B, ／ is 81 5E) is never taken for "[" or "^".
#ifndef FORMTEXT_TEXT_TEXT_BYTES_H_
#define FORMTEXT_TEXT_TEXT_BYTES_H_

#include "text/room.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_classes.h"

namespace formtext {

// Bytes of the character that starts at i: 2 after a lead byte, else 1.
// A lead byte as the text's last byte is a character of its own.
inline std::size_t charLengthAt(std::string_view text, std::size_t i) {
  return isLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

// Answers whether positions of one text start a character, for positions
// asked in increasing order, without walking the text from its start: the
// position after any byte that is not a lead byte is a boundary (it ends a
// character whether it stands alone or trails), and from there the lead
// range bytes pair up. Each byte is looked at a bounded number of times
// over all questions, so a search that asks it stays linear.
class BoundaryCursor {
 public:
  // known must be a boundary of text (0 always is).
  BoundaryCursor(std::string_view text, std::size_t known) : text_(text), known_(known) {}

  // True when q (at or after every position asked before, and below the
  // text's size) starts a character.
  bool isBoundary(std::size_t q) {
    std::size_t j = q;
    while (j > known_ && isLeadByte(text_[j - 1])) --j;
    const bool boundary = (q - j) % 2 == 0;
    known_ = boundary ? q : q + 1;  // a trail byte ends its character
    return boundary;
  }

 private:
  std::string_view text_;
  std::size_t known_;
};

// Position of the first occurrence of needle (not empty) that begins at a
// character boundary at or after from, which must itself be a boundary;
// npos when there is none.
std::size_t findAtBoundary(std::string_view text, std::string_view needle, std::size_t from = 0);

inline bool containsAtBoundary(std::string_view text, std::string_view needle) {
  return findAtBoundary(text, needle) != std::string_view::npos;
}

// Writes text to out with every boundary occurrence of from (not empty, and
// whole characters) replaced by to, left to right; inserted text is not
// searched again and occurrences do not overlap. Returns the number
// replaced. When there is none, out is left as it was and nothing is
// copied; otherwise out is overwritten. out must not alias text.
std::size_t replaceAllInto(std::string_view text, std::string_view from, std::string_view to,
                           std::string& out);

// The text with every boundary occurrence of from replaced by to.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Up to kMaxWords white-space separated words, as views into the text;
// slots past the words read stay empty.
class WordSlots {
 public:
  static constexpr std::size_t kMaxWords = 6;
  std::string_view operator[](std::size_t i) const { return slots_[i]; }
  std::size_t size() const { return size_; }

 private:
  friend WordSlots splitWords(std::string_view text, std::size_t n);
  std::array<std::string_view, kMaxWords> slots_{};
  std::size_t size_ = 0;
};

// The first n (at most kMaxWords) words of text, in n slots. Runs of white
// space, leading ones included, separate words; words past the n-th are not
// read.
WordSlots splitWords(std::string_view text, std::size_t n);

// The text cut at every blank (0x20): two blanks in a row give an empty
// field, a trailing blank adds none, the empty text gives no field. Other
// white space stays inside its field.
std::vector<std::string_view> splitOnBlank(std::string_view text);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_TEXT_BYTES_H_
