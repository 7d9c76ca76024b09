#include "exchange/line_reader.h"

#include <bit>
#include <cstring>

namespace formtext {

std::size_t MemorySource::read(char* to, std::size_t n) {
  const std::size_t count = n < bytes_.size() - at_ ? n : bytes_.size() - at_;
  if (count > 0) std::memcpy(to, bytes_.data() + at_, count);
  at_ += count;
  return count;
}

FileSource::FileSource(std::FILE* file) : file_(file) {
  // Reads go straight into the window: no second copy through stdio.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

std::size_t FileSource::read(char* to, std::size_t n) {
  const std::size_t count = std::fread(to, 1, n, file_);
  if (count < n && std::ferror(file_)) throw InputLost();
  return count;
}

void FileSource::rewind() {
  if (std::fseek(file_, 0, SEEK_SET) != 0) throw InputLost();
  std::clearerr(file_);
}

LineReader::LineReader(ByteSource& source, std::size_t limit, std::size_t window)
    : source_(source), limit_(limit), buffer_(new char[window + kSlack]), capacity_(window) {
  clearSlack();
}

void LineReader::loadMask(std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(buffer_.get()) + at;
  maskAt_ = at;
  maskValid_ = true;
  if (end_ - at >= 64) {
    lineFeeds_ = lineFeedMask(p);
    return;
  }
  unsigned char padded[64] = {};
  std::memcpy(padded, p, end_ - at);
  lineFeeds_ = lineFeedMask(padded) & bitsBelow(static_cast<unsigned>(end_ - at));
}

bool LineReader::fill() {
  if (ended_) return false;
  maskValid_ = false;  // the bytes move, and more come behind them
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    searched_ -= begin_;
    begin_ = 0;
  }
  const std::size_t room = capacity_ - end_;
  const std::size_t wanted = room < limit_ - consumed_ ? room : limit_ - consumed_;
  if (wanted == 0) {
    ended_ = true;
    return false;
  }
  const std::size_t got = source_.read(buffer_.get() + end_, wanted);
  if (got == 0) {
    ended_ = true;
    endedEarly_ = consumed_ < limit_;
    return false;
  }
  consumed_ += got;
  // The input ends at its first 0x1A: nothing from there on is read.
  if (const void* eof = std::memchr(buffer_.get() + end_, 0x1A, got)) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(eof) - buffer_.get());
    consumed_ -= end_ + got - at;
    end_ = at;
    ended_ = true;
    clearSlack();
    return true;
  }
  end_ += got;
  clearSlack();
  return true;
}

void LineReader::grow() {
  const std::size_t capacity = capacity_ * 2;
  std::unique_ptr<char[]> bigger(new char[capacity + kSlack]);
  std::memcpy(bigger.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  searched_ -= begin_;
  begin_ = 0;
  buffer_ = std::move(bigger);
  maskValid_ = false;
  capacity_ = capacity;
  clearSlack();
}

std::size_t countLineEnds(std::string_view lines, std::size_t bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(lines.data());
  std::size_t count = 0;
  for (std::size_t q = 0; q + 64 <= lines.size() && q < bytes; q += 64)
    count += static_cast<std::size_t>(countBits(lineFeedMask(p + q)));
  return count;
}

namespace {

// Just after the last LF in [from, to) of base; from where there is none.
// Whole 64-byte blocks go by masks: a window of one long line has its
// only LF, if any, at the end.
std::size_t afterLastLineFeed(const char* base, std::size_t from, std::size_t to) {
  std::size_t at = to;
  for (; at >= from + 64; at -= 64) {
    const std::uint64_t lf = lineFeedMask(reinterpret_cast<const unsigned char*>(base) + at - 64);
    if (lf != 0) return at - static_cast<std::size_t>(std::countl_zero(lf));
  }
  while (at > from && base[at - 1] != '\n') --at;
  return at;
}

}  // namespace

std::string_view LineReader::nextLines() {
  for (;;) {
    const char* base = buffer_.get();
    std::size_t at = afterLastLineFeed(base, begin_, end_);
    if (at > begin_ || (ended_ && begin_ < end_)) {
      if (at == begin_) at = end_;  // the last line, without a line end
      const std::string_view lines(base + begin_, at - begin_);
      begin_ = searched_ = at;
      return lines;
    }
    if (ended_) return {};
    if (begin_ == 0 && end_ == capacity_) {
      grow();  // one line fills the window
    } else if (!fill()) {
      ended_ = true;
    }
  }
}

// Passes over the rest of a line too long to keep; false when the input
// ends inside it.
bool LineReader::skipToLineEnd() {
  skipping_ = false;
  for (;;) {
    const std::size_t at = findLineFeed(begin_);
    if (at < end_) {
      note(skippedSoFar_ + (at - begin_) + 1);
      begin_ = searched_ = at + 1;
      return true;
    }
    skippedSoFar_ += end_ - begin_;
    begin_ = searched_ = end_;
    if (!fill()) {
      ended_ = true;
      note(skippedSoFar_);
      return false;
    }
  }
}

}  // namespace formtext
