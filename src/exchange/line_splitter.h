// The one place where the input's lines are cut, by our own line-end
// rules: a line ends at LF; a CR directly before that LF belongs to the
// line end, any other CR stays in the line. Every reader of the input cuts
// its lines here.
#ifndef FORMTEXT_EXCHANGE_LINE_SPLITTER_H_
#define FORMTEXT_EXCHANGE_LINE_SPLITTER_H_

#include "exchange/room.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "text/char_scan.h"

namespace formtext {

// The line from start up to the LF at lf of base, without its line end.
inline std::string_view lineBefore(const char* base, std::size_t start, std::size_t lf) {
  std::size_t length = lf - start;
  if (length > 0 && base[lf - 1] == '\r') --length;  // CR LF
  return std::string_view(base + start, length);
}

// forEach without a blanks callback: empty lines go to each, one by one.
struct NoBlanks {};

// A block of 32 CR LF, as a Windows host writes empty lines.
inline bool isCrLfBlock(const char* p) {
  static constexpr char kCrLfs[65] =
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  return std::memcmp(p, kCrLfs, 64) == 0;
}

// The lines that end in one 64-byte block, bit i of lf for base[q + i],
// the first from start: each to each(line), or, where the block starts a
// line and holds only line ends, its empty lines to blanks(n): 64 line
// feeds, or 32 CR LF. Returns where the next line starts; longest rises to
// the longest line, line end included.
template <typename Each, typename Blanks>
std::size_t linesOfBlock(const char* base, std::size_t q, std::uint64_t lf, std::size_t start,
                         std::size_t& longest, Each& each, Blanks& blanks) {
  if constexpr (!std::is_same_v<std::remove_cvref_t<Blanks>, NoBlanks>) {
    constexpr std::uint64_t kOdd = 0xAAAAAAAAAAAAAAAAu;  // every second byte
    if ((lf & kOdd) == kOdd && start == q) {
      if (lf == ~std::uint64_t{0}) {
        if (longest < 1) longest = 1;
        blanks(std::size_t{64});
        return q + 64;
      }
      if (lf == kOdd && isCrLfBlock(base + q)) {
        if (longest < 2) longest = 2;
        blanks(std::size_t{32});
        return q + 64;
      }
    }
  }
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
