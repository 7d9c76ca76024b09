// The input's lines, cut by line_splitter's rules, through a reused window;
// the input ends at its first 0x1A, its end or `limit` bytes.
#ifndef FORMTEXT_EXCHANGE_LINE_READER_H_
#define FORMTEXT_EXCHANGE_LINE_READER_H_

#include "exchange/room.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "exchange/byte_source.h"
#include "exchange/line_splitter.h"
#include "platform/platform.h"
#include "text/char_scan.h"
#include "text/kernels.h"
#include "text/padded_view.h"

namespace formtext {

// What a reader does with a line longer than its window, as its first
// bytes decide.
enum class LongLine {
  kWhole,              // the window grows to hold it whole
  kPassOver,           // its first window's worth; the rest is passed over
  kPassOverUncounted,  // the same, and its length not counted in longestLine()
  kInPieces,           // handed on in pieces of up to a window, in order
};

class LineReader {
 public:
  // window: the bytes held at once, grown only for a line kept whole. Every
  // line handed out has PaddedView::kPadding readable bytes after it.
  LineReader(ByteSource& source, std::size_t limit, std::size_t window);

  // Sets line to the next line and returns true, or returns false at the
  // end; for a line longer than the window, keep(its first bytes) gives the
  // LongLine to do. A line in pieces comes piece by piece, goesOn set on
  // each but the last. The view lives until the next call.
  template <typename Keep>
  bool next(std::string_view& line, Keep&& keep, bool* goesOn = nullptr);
  bool next(std::string_view& line) {
    return next(line, [](std::string_view) { return LongLine::kWhole; });
  }

  // Hands every remaining line on, in order, by next's rules with keep: a
  // line to line(text), and one in pieces to piece(text, first, last),
  // piece by piece.
  template <typename Keep, typename Line, typename Piece>
  void forEachLine(Keep&& keep, Line&& line, Piece&& piece);

  // Pass one's walk: each line that begins with `first` to each(line), by
  // next's rules with keep, and others(n) told of the n others, in order,
  // by masks alone (so longestLine() may be rounded up to 64).
  template <typename Keep, typename Each, typename Others>
  void forEachFirst(char first, Keep&& keep, Each&& each, Others&& others);

  // Back to the input's first line without reading it again, where the
  // window holds the whole input from its first byte: true, and the next
  // line is the first; else false, and nothing changes.
  bool rewindHeld();

  // Where the input ended: the bytes before its 0x1A, its end or the limit.
  std::size_t inputSize() const { return consumed_ - (end_ - begin_); }
  // The longest line read so far, line end included.
  std::size_t longestLine() const { return longest_; }
  // True when the source ended before the limit.
  bool endedEarly() const { return endedEarly_; }

 private:
  // Moves what is left to the front and reads behind it; false when
  // nothing more came.
  bool fill();
  void grow();
  void grow(std::size_t capacity);
  bool skipToLineEnd();
  // The next piece of a line handed on in pieces.
  bool nextPiece(std::string_view& piece, bool& goesOn);
  // The held bytes as a piece, up to a CR at their end, which may belong to
  // the line end and waits for the next.
  std::string_view heldPiece();
  // The first LF at or after from, by 64-byte masks kept from call to call
  // (lines are often much shorter than a block); end_ when there is none.
  std::size_t findLineFeed(std::size_t from) {
    while (from < end_) {
      if (!maskValid_ || from < maskAt_ || from - maskAt_ >= 64) loadMask(from);
      const std::uint64_t m = lineFeeds_ & ~bitsBelow(static_cast<unsigned>(from - maskAt_));
      if (m != 0) return maskAt_ + lowestBit(m);
      from = maskAt_ + 64;
    }
    return end_;
  }
  void loadMask(std::size_t at);
  // The padding after the data is read with it, never used: it is cleared,
  // so that no read meets bytes never written.
  void clearPadding() { std::memset(buffer_.get() + end_, 0, PaddedView::kPadding); }
  void note(std::size_t length) {
    if (length > longest_) longest_ = length;
  }

  ByteSource& source_;
  std::size_t limit_;
  std::unique_ptr<char[]> buffer_;  // filled by the reads, never cleared first
  std::size_t capacity_;
  std::size_t begin_ = 0, end_ = 0;  // bytes held, not yet given out
  std::size_t searched_ = 0;         // [begin_, searched_) holds no LF
  std::size_t consumed_ = 0;         // bytes taken from the source
  std::size_t longest_ = 0;
  std::size_t skippedSoFar_ = 0;  // of a line being passed over
  bool ended_ = false;
  bool endedEarly_ = false;
  bool skipping_ = false;
  bool counted_ = true;    // the line being passed over counts in longest_
  bool inPieces_ = false;  // a line handed on in pieces goes on
  bool moved_ = false;     // bytes of the input have left the window
  bool maskValid_ = false;
  std::size_t maskAt_ = 0;
  std::uint64_t lineFeeds_ = 0;
};

// End of the public part. ---------------------------------------------------

template <typename Keep>
bool LineReader::next(std::string_view& line, Keep&& keep, bool* goesOn) {
  if (inPieces_) return nextPiece(line, *goesOn);
  if (goesOn != nullptr) *goesOn = false;
  if (skipping_ && !skipToLineEnd()) return false;
  for (;;) {
    const char* base = buffer_.get();
    const std::size_t at = findLineFeed(searched_);
    if (at < end_) {
      note(at - begin_ + 1);
      line = lineBefore(base, begin_, at);
      begin_ = searched_ = at + 1;
      return true;
    }
    searched_ = end_;
    if (!ended_ && begin_ == 0 && end_ == capacity_) {
      // The window holds one unfinished line.
      const LongLine what = keep(std::string_view(buffer_.get(), end_));
      if (what == LongLine::kWhole) {
        if (end_ == capacity_) grow();  // keep may have grown the window itself
        continue;
      }
      if (what == LongLine::kInPieces) {
        line = heldPiece();
        inPieces_ = *goesOn = true;
        return true;
      }
      line = std::string_view(buffer_.get(), end_);
      skippedSoFar_ = end_;
      begin_ = searched_ = end_;
      skipping_ = true;
      counted_ = what == LongLine::kPassOver;
      return true;
    }
    if (ended_ || !fill()) {
      ended_ = true;
      if (begin_ == end_) return false;
      note(end_ - begin_);
      line = std::string_view(buffer_.get() + begin_, end_ - begin_);
      begin_ = searched_ = end_;
      return true;
    }
  }
}

template <typename Keep, typename Line, typename Piece>
void LineReader::forEachLine(Keep&& keep, Line&& line, Piece&& piece) {
  bool goesOn = false, first = true;
  for (std::string_view text; next(text, keep, &goesOn);) {
    if (first && !goesOn) {
      line(text);
      continue;
    }
    piece(text, first, !goesOn);
    first = !goesOn;
  }
}

template <typename Keep, typename Each, typename Others>
void LineReader::forEachFirst(char first, Keep&& keep, Each&& each, Others&& others) {
  auto one = [&](std::string_view line) {
    if (!line.empty() && line[0] == first) {
      each(line);
    } else {
      others(std::size_t{1});
    }
  };
  auto block = [&](const char* base, std::size_t q, std::size_t start,
                   std::size_t& longest) -> std::size_t {
    const LineFeedsAnd m = lineFeedsAnd(reinterpret_cast<const unsigned char*>(base) + q,
                                        static_cast<unsigned char>(first));
    if (m.lineFeeds == ~std::uint64_t{0} && start == q) {  // 64 empty lines
      if (longest < 1) longest = 1;
      others(std::size_t{64});
      return q + 64;
    }
    const std::uint64_t starts = (m.lineFeeds << 1) | std::uint64_t{start == q};
    const bool openFirst = start < q && base[start] == first;
    if ((starts & m.equal) != 0 || (openFirst && m.lineFeeds != 0))
      return linesOfBlock(base, q, m.lineFeeds, start, longest, one);
    if (m.lineFeeds == 0) return start;
    // The line open before ends here; the others lie in the block.
    const std::size_t length = q + lowestBit(m.lineFeeds) + 1 - start;
    if (length > longest) longest = length;
    if ((m.lineFeeds & (m.lineFeeds - 1)) != 0 && longest < 64) longest = 64;
    others(static_cast<std::size_t>(countBits(m.lineFeeds)));
    return q + 64 - static_cast<std::size_t>(std::countl_zero(m.lineFeeds));
  };
  for (;;) {
    if (!skipping_) {
      // The complete lines of the window's whole blocks, by their masks.
      const char* base = buffer_.get();
      std::size_t start = begin_, q = searched_ > begin_ ? searched_ : begin_;
      std::size_t longest = longest_;
      for (; q + 64 <= end_; q += 64) start = block(base, q, start, longest);
      longest_ = longest;
      begin_ = start;
      searched_ = q;
      maskValid_ = false;
    }
    // The line that crosses the window's end, by next's rules.
    std::string_view line;
    if (!next(line, keep)) return;
    one(line);
  }
}

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LINE_READER_H_
