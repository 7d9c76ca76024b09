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
#include <cstring>
#include <string_view>

#include "text/char_scan.h"
#include "text/lanes.h"
#include "text/output_sink.h"

namespace formtext {

// The line from start up to the LF at lf of base, without its line end.
inline std::string_view lineBefore(const char* base, std::size_t start, std::size_t lf) {
  std::size_t length = lf - start;
  if (length > 0 && base[lf - 1] == '\r') --length;  // CR LF
  return std::string_view(base + start, length);
}

// A block of 32 CR LF, as a Windows host writes empty lines.
inline bool isCrLfBlock(const char* p) {
  static constexpr char kCrLfs[65] =
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  return std::memcmp(p, kCrLfs, 64) == 0;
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

// Pass two's sweep of the complete lines of base[start, end), in order,
// where 64 bytes past end may be read (a reader's window). A line that
// passes(line), given without its line end, goes to out as it is, with
// CR LF, in fixed-size moves; any other goes to record(line), which writes
// its own answer and returns false to stop the sweep; a block of 64 line
// feeds, or 32 CR LF, that starts a line goes to blanks(n). Gives where the
// first line not handed on starts: one that does not end before end, or
// the one that stopped the sweep.
template <typename Passes, typename Record, typename Blanks>
std::size_t sweepLines(const char* base, std::size_t start, std::size_t end, Passes&& passes,
                       OutputSink& out, Record&& record, Blanks&& blanks) {
  // Short lines are copied whole, in one move of 64 bytes, into the free
  // bytes of the answer buffer; a longer one, or one that does not fit in
  // what is left, is written the plain way.
  constexpr std::size_t kMove = 64;
  char* at = out.reserve(kMove + 2);
  const char* const limit = out.limit();
  std::size_t p = start;
  while (p < end) {
    const char* const line = base + p;
    // The mask may reach past end, into bytes that are not the window's
    // data: a line feed found there ends no line (below).
    const std::uint64_t feeds = lineFeedMask(reinterpret_cast<const unsigned char*>(line));
    if (static_cast<unsigned char>(line[0]) <= '\r' && (line[0] == '\n' || line[0] == '\r') &&
        end - p >= 64) {
      constexpr std::uint64_t kOdd = 0xAAAAAAAAAAAAAAAAu;  // every second byte
      const std::size_t blank = feeds == ~std::uint64_t{0}           ? 64
                                : feeds == kOdd && isCrLfBlock(line) ? 32
                                                                     : 0;
      if (blank != 0) {
        out.commit(at);
        blanks(blank);
        at = out.reserve(kMove + 2);
        p += 64;
        continue;
      }
    }
    std::size_t lf;
    if (feeds != 0) {
      lf = p + lowestBit(feeds);
    } else {  // a long line
      std::size_t q = p + 64;
      while (q < end && lineFeeds16(base + q) == 0) q += 16;
      if (q >= end) break;
      lf = q + static_cast<unsigned>(std::countr_zero(lineFeeds16(base + q)));
    }
    if (lf >= end) break;
    const std::string_view text = lineBefore(base, p, lf);
    const bool passing = passes(text);
    if (passing && text.size() < kMove && limit - at >= static_cast<std::ptrdiff_t>(kMove + 2)) {
      copyFixed<kMove>(at, line);
      at[text.size()] = '\r';
      at[text.size() + 1] = '\n';
      at += text.size() + 2;
    } else {
      out.commit(at);
      if (passing) {
        out.writeLine(text);
      } else if (!record(text)) {
        return p;
      }
      at = out.reserve(kMove + 2);
    }
    p = lf + 1;
  }
  out.commit(at);
  return p;
}

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LINE_SPLITTER_H_
