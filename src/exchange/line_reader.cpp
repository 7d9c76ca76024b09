/*
 * Keeps the reader's window on the input: refills it, grows it, finds its LFs by 64-byte masks,
 * and deals with lines too long for it, which are passed over or handed on in pieces. The bytes
 * from begin_ to end_ are held but not yet given out, and the search for an LF resumes at
 * searched_. Steps that move or add bytes drop the cached mask and shift these offsets together,
 * so views handed out earlier no longer hold.
 */
#include "exchange/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace formtext {

LineReader::LineReader(ByteSource& source, std::size_t limit, std::size_t window)
    : source_(source),
      limit_(limit),
      buffer_(std::make_unique_for_overwrite<char[]>(window + PaddedView::kPadding)),
      capacity_(window) {
  clearPadding();
}

void LineReader::loadMask(std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(buffer_.get()) + at;
  maskAt_ = at;
  maskValid_ = true;
  if (end_ - at >= 64) {
    lineFeeds_ = lineFeedsAnd(p, '\n').lineFeeds;
    return;
  }
  // Near the end of the data a zeroed copy makes up a full block, and bits past end_ are cut off:
  // with 10 bytes left, only bits 0 to 9 can be set.
  unsigned char padded[64] = {};
  std::memcpy(padded, p, end_ - at);
  lineFeeds_ = lineFeedsAnd(padded, '\n').lineFeeds & bitsBelow(static_cast<unsigned>(end_ - at));
}

bool LineReader::fill() {
  if (ended_) return false;
  // Tested before any byte moves, so a window that took in the whole input keeps its first byte,
  // as rewindHeld() needs.
  if (consumed_ == limit_) {
    ended_ = true;
    return false;
  }
  maskValid_ = false;  // the bytes move, and more come behind them
  if (begin_ > 0) {
    moved_ = true;
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    searched_ -= begin_;
    begin_ = 0;
  }
  const std::size_t free = capacity_ - end_;
  const std::size_t wanted = free < limit_ - consumed_ ? free : limit_ - consumed_;
  if (wanted == 0) {
    ended_ = true;
    return false;
  }
  bool dry = false;
  const std::size_t got = readInput(source_, buffer_.get() + end_, wanted, ended_, dry);
  if (dry) {
    endedEarly_ = consumed_ < limit_;
    return false;
  }
  consumed_ += got;
  end_ += got;
  clearPadding();
  return true;
}

bool LineReader::rewindHeld() {
  if (!ended_ || endedEarly_ || moved_ || skipping_ || inPieces_ || consumed_ != end_) return false;
  begin_ = searched_ = 0;
  maskValid_ = false;
  return true;
}

void LineReader::grow() { grow(capacity_ * 2); }

void LineReader::grow(std::size_t capacity) {
  if (begin_ > 0) moved_ = true;
  auto bigger = std::make_unique_for_overwrite<char[]>(capacity + PaddedView::kPadding);
  // Only the held bytes are carried over, to the front; views into the old buffer die with it.
  std::memcpy(bigger.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  searched_ -= begin_;
  begin_ = 0;
  buffer_ = std::move(bigger);
  maskValid_ = false;
  capacity_ = capacity;
  clearPadding();
}

// Passes over the rest of a line too long to keep; false when the input
// ends inside it.
bool LineReader::skipToLineEnd() {
  skipping_ = false;
  for (;;) {
    const std::size_t at = findLineFeed(begin_);
    if (at < end_) {
      // skippedSoFar_ starts at the window's worth already given out. With a window of 16 and a
      // line of 105 bytes, full reads bring it to 96, and the LF at offset 8 makes 96 + 8 + 1.
      if (counted_) note(skippedSoFar_ + (at - begin_) + 1);
      begin_ = searched_ = at + 1;
      return true;
    }
    skippedSoFar_ += end_ - begin_;
    begin_ = searched_ = end_;
    if (!fill()) {
      ended_ = true;
      if (counted_) note(skippedSoFar_);
      return false;
    }
  }
}

bool LineReader::nextPiece(std::string_view& piece, bool& goesOn) {
  // What is held is at most a CR that waited; more comes behind it (in a
  // window of one byte, once it has room).
  if (begin_ == 0 && end_ == capacity_) grow();
  const bool more = !ended_ && fill();
  // Taken only now, since grow() replaces the buffer.
  const char* base = buffer_.get();
  const std::size_t at = findLineFeed(searched_);
  if (at < end_) {  // the line's last piece
    piece = lineBefore(base, begin_, at);
    begin_ = searched_ = at + 1;
    inPieces_ = goesOn = false;
    return true;
  }
  if (!more) {  // the input ends inside the line: its CR stays in it
    ended_ = true;
    piece = std::string_view(base + begin_, end_ - begin_);
    begin_ = searched_ = end_;
    inPieces_ = goesOn = false;
    return true;
  }
  piece = heldPiece();
  goesOn = true;
  return true;
}

std::string_view LineReader::heldPiece() {
  const char* base = buffer_.get();
  // Where a lone CR is all that is held, the piece is empty, though the line goes on.
  const std::size_t n = end_ > begin_ && base[end_ - 1] == '\r' ? end_ - 1 : end_;
  const std::string_view piece(base + begin_, n - begin_);
  begin_ = searched_ = n;
  return piece;
}

}  // namespace formtext
