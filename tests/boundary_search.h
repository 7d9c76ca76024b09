// The text rules written out plainly, as a reference for the tests: a
// byte search that counts only occurrences beginning at a character
// boundary, found by walking the text from its start, so that the second
// byte of a two-byte character (ー is 81 5B, ／ is 81 5E) is never taken
// for "[" or "^", and the replacement the rules make with it. The tool
// itself finds the same marks by block masks.
#ifndef FORMTEXT_TESTS_BOUNDARY_SEARCH_H_
#define FORMTEXT_TESTS_BOUNDARY_SEARCH_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/byte_classes.h"

namespace formtext {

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
inline std::size_t findAtBoundary(std::string_view text, std::string_view needle,
                                  std::size_t from = 0);

inline bool containsAtBoundary(std::string_view text, std::string_view needle) {
  return findAtBoundary(text, needle) != std::string_view::npos;
}

// Writes text to out with every boundary occurrence of from (not empty, and
// whole characters) replaced by to, left to right; inserted text is not
// searched again and occurrences do not overlap. Returns the number
// replaced. When there is none, out is left as it was and nothing is
// copied; otherwise out is overwritten. out must not alias text.
inline std::size_t replaceAllInto(std::string_view text, std::string_view from, std::string_view to,
                                  std::string& out);

// The text with every boundary occurrence of from replaced by to.
inline std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

std::size_t findAtBoundary(std::string_view text, std::string_view needle, std::size_t from) {
  // A byte search finds the candidates fast; only those are checked.
  BoundaryCursor cursor(text, from);
  for (std::size_t at = text.find(needle, from); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    if (cursor.isBoundary(at)) return at;
  }
  return std::string_view::npos;
}

std::size_t replaceAllInto(std::string_view text, std::string_view from, std::string_view to,
                           std::string& out) {
  std::size_t at = findAtBoundary(text, from);
  if (at == std::string_view::npos) return 0;
  out.clear();
  std::size_t count = 0;
  std::size_t copied = 0;  // text before this is in out
  for (; at != std::string_view::npos; at = findAtBoundary(text, from, copied)) {
    out.append(text.substr(copied, at - copied));
    out.append(to);
    copied = at + from.size();
    ++count;
  }
  out.append(text.substr(copied));
  return count;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (replaceAllInto(text, from, to, out) == 0) out = text;
  return out;
}

}  // namespace formtext

#endif  // FORMTEXT_TESTS_BOUNDARY_SEARCH_H_
