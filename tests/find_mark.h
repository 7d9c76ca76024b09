// The first mark of one kind in a text, by a walk of MarkScanner blocks:
// what the tests hold LineMarks' first marks to.
#ifndef FORMTEXT_TESTS_FIND_MARK_H_
#define FORMTEXT_TESTS_FIND_MARK_H_

#include <cstddef>
#include <string_view>

#include "text/char_scan.h"
#include "text/padded_view.h"

namespace formtext {

// The first mark of the kind chosen by pick at a character start at or after
// from (itself a character start); npos when there is none.
template <typename Pick>
std::size_t findMark(std::string_view text, std::size_t from, Pick pick) {
  const PaddedText padded(text);
  MarkScanner scanner(padded, from);
  for (BlockMarks block; scanner.next(block);) {
    const std::uint64_t marks = pick(block);
    if (marks != 0) return block.base + lowestBit(marks);
  }
  return std::string_view::npos;
}

}  // namespace formtext

#endif  // FORMTEXT_TESTS_FIND_MARK_H_
