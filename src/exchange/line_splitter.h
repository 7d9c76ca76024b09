// The one place where the input's lines are cut, by our own line-end
// rules: a line ends at LF; a CR directly before that LF belongs to the
// line end, any other CR stays in the line. Every reader of the input cuts
// its lines here.
#ifndef FORMTEXT_EXCHANGE_LINE_SPLITTER_H_
#define FORMTEXT_EXCHANGE_LINE_SPLITTER_H_

#include "exchange/room.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/char_scan.h"

namespace formtext {

// The line from start up to the LF at lf of base, without its line end.
inline std::string_view lineBefore(const char* base, std::size_t start, std::size_t lf) {
  std::size_t length = lf - start;
  if (length > 0 && base[lf - 1] == '\r') --length;  // CR LF
  return std::string_view(base + start, length);
}

// The lines that end in one 64-byte block, bit i of lf for base[q + i],
// the first from start, each to each(line). Returns where the next line
// starts; longest rises to the longest line, line end included.
template <typename Each>
std::size_t linesOfBlock(const char* base, std::size_t q, std::uint64_t lf, std::size_t start,
                         std::size_t& longest, Each& each) {
  for (; lf != 0; lf &= lf - 1) {
    const std::size_t at = q + lowestBit(lf);
    if (at - start + 1 > longest) longest = at - start + 1;
    each(lineBefore(base, start, at));
    start = at + 1;
  }
  return start;
}

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LINE_SPLITTER_H_
