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

// The readable bytes a reader keeps after every line it hands out, so that
// blocks of 64 can be read where the line lies.
inline constexpr std::size_t kLinePadding = 64;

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

// Hands each line of lines (whole lines, as BatchReader gives them, with 64
// readable bytes after them) to each(line), by the line-end rules, found by
// 64-byte masks read in place;
// a block of 64 line feeds that starts a line goes to blanks(64), where it
// is given, as in LineReader::forEach.
template <typename Each, typename Blanks>
void forEachLine(std::string_view lines, Each&& each, Blanks&& blanks) {
  const char* base = lines.data();
  const std::size_t n = lines.size();
  std::size_t start = 0, longest = 0;
  for (std::size_t q = 0; q < n; q += 64) {
    std::uint64_t lf = lineFeedMask(reinterpret_cast<const unsigned char*>(base) + q);
    if (n - q < 64) lf &= bitsBelow(static_cast<unsigned>(n - q));
    start = linesOfBlock(base, q, lf, start, longest, each, blanks);
  }
  if (start < n) each(std::string_view(base + start, n - start));  // no line end
}
template <typename Each>
void forEachLine(std::string_view lines, Each&& each) {
  forEachLine(lines, each, NoBlanks{});
}

// Hands each line of lines (whole lines with 64 readable bytes after
// them, as for forEachLine) that begins with a or b, and whose first bytes
// pass wanted(p) (p at its start, a look that needs no line end), to
// take(line), in order, by the line-end rules, up to the first for which
// take returns true: then true. The other lines go by masks alone.
template <typename Wanted, typename Take>
bool takeLinesBeginning(std::string_view lines, char a, char b, Wanted&& wanted, Take&& take) {
  const char* base = lines.data();
  const std::size_t n = lines.size();
  bool lineStarts = true;  // at the first byte of the block
  for (std::size_t q = 0; q < n; q += 64) {
    const LineFeedsAnd m =
        lineFeedsAndEither(reinterpret_cast<const unsigned char*>(base) + q,
                           static_cast<unsigned char>(a), static_cast<unsigned char>(b));
    std::uint64_t valid = n - q < 64 ? bitsBelow(static_cast<unsigned>(n - q)) : ~std::uint64_t{0};
    for (std::uint64_t c = ((m.lineFeeds << 1) | std::uint64_t{lineStarts}) & m.equal & valid;
         c != 0; c &= c - 1) {
      const std::size_t at = q + lowestBit(c);
      if (!wanted(base + at)) continue;
      const std::size_t lf = lines.find('\n', at);
      const std::string_view line = lf == std::string_view::npos
                                        ? std::string_view(base + at, n - at)  // no line end
                                        : lineBefore(base, at, lf);
      if (take(line)) return true;
    }
    lineStarts = (m.lineFeeds >> 63) != 0;
  }
  return false;
}

// The lines that end in the first whole 64-byte blocks of lines, up to
// `bytes`.
inline std::size_t countLineEnds(std::string_view lines, std::size_t bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(lines.data());
  std::size_t count = 0;
  for (std::size_t q = 0; q + 64 <= lines.size() && q < bytes; q += 64)
    count += static_cast<std::size_t>(countBits(lineFeedMask(p + q)));
  return count;
}

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LINE_SPLITTER_H_
