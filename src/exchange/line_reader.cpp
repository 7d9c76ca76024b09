#include "exchange/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace formtext {

void FreeWindow::operator()(char* bytes) const { releaseBuffer(bytes, size); }

WindowBytes newWindow(std::size_t size) {
  return WindowBytes(allocateBuffer(size), FreeWindow{size});
}

std::size_t MemorySource::read(char* to, std::size_t n) {
  const std::size_t count = n < bytes_.size() - at_ ? n : bytes_.size() - at_;
  if (count > 0) std::memcpy(to, bytes_.data() + at_, count);
  at_ += count;
  return count;
}

std::optional<std::size_t> MemorySource::readAt(std::size_t offset, char* to, std::size_t n) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = n < bytes_.size() - offset ? n : bytes_.size() - offset;
  std::memcpy(to, bytes_.data() + offset, count);
  return count;
}

FileSource::FileSource(std::FILE* file) : file_(file), reads_(openFileReads(file)) {
  // Reads go straight into the window: no second copy through stdio.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

FileSource::~FileSource() { closeFileReads(reads_); }

std::size_t FileSource::read(char* to, std::size_t n) {
  const std::size_t count = std::fread(to, 1, n, file_);
  if (count < n && std::ferror(file_)) throw InputLost();
  return count;
}

std::optional<std::size_t> FileSource::readAt(std::size_t offset, char* to, std::size_t n) {
  const long long got = readFileAt(reads_, offset, to, n);
  if (got < 0) throw InputLost();
  return static_cast<std::size_t>(got);
}

void FileSource::rewind() {
  if (std::fseek(file_, 0, SEEK_SET) != 0) throw InputLost();
  std::clearerr(file_);
}

std::size_t inputBytes(const char* bytes, std::size_t n, bool& eof) {
  const void* at = std::memchr(bytes, 0x1A, n);
  if (at == nullptr) return n;
  eof = true;
  return static_cast<std::size_t>(static_cast<const char*>(at) - bytes);
}

namespace {

// One read of up to n bytes into to: the number of input bytes. Sets ended
// where the input ends there, and dry too where the source had no more.
std::size_t readInput(ByteSource& source, char* to, std::size_t n, bool& ended, bool& dry) {
  const std::size_t got = source.read(to, n);
  if (got == 0) dry = ended = true;
  return inputBytes(to, got, ended);
}

}  // namespace

LineReader::LineReader(ByteSource& source, std::size_t limit, std::size_t window)
    : source_(source), limit_(limit), buffer_(newWindow(window + kSlack)), capacity_(window) {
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
  bool dry = false;
  const std::size_t got = readInput(source_, buffer_.get() + end_, wanted, ended_, dry);
  if (dry) {
    endedEarly_ = consumed_ < limit_;
    return false;
  }
  consumed_ += got;
  end_ += got;
  clearSlack();
  return true;
}

void LineReader::grow() {
  const std::size_t capacity = capacity_ * 2;
  WindowBytes bigger = newWindow(capacity + kSlack);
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

BatchReader::BatchReader(ByteSource& source, std::size_t limit, std::size_t longest,
                         std::size_t batch, std::size_t readers, std::size_t leastSlice)
    : source_(source),
      limit_(limit),
      room_(longest + batch),
      batch_(batch),
      readers_(readers < 1              ? 1
               : readers < kMostReaders ? readers
                                        : kMostReaders),
      leastSlice_(leastSlice < 1 ? 1 : leastSlice) {
  char probe = 0;
  atOffsets_ = source.readAt(0, &probe, 0).has_value();
  windows_[0].bytes = newWindow(room_ + LineReader::kSlack);
}

// Input bytes from consumed_ into to, up to want, by one read: at the offset
// where the source reads so, else in order.
std::size_t BatchReader::take(char* to, std::size_t want) {
  bool dry = false;
  std::size_t got = 0;
  if (atOffsets_) {
    const std::size_t read = source_.readAt(consumed_, to, want).value_or(0);
    bool eof = false;
    got = inputBytes(to, read, eof);
    dry = read < want && !eof;
    if (dry || eof) ended_ = true;
  } else {
    got = readInput(source_, to, want, ended_, dry);
  }
  endedEarly_ = dry && consumed_ + got < limit_;
  consumed_ += got;
  if (consumed_ == limit_) ended_ = true;
  return got;
}

std::size_t BatchReader::aheadTasks(std::size_t most) {
  if (planned_) return 0;
  planned_ = true;
  Window& into = windows_[1 - current_];
  const Window& after = windows_[current_];
  into.size = into.lines = 0;
  sliceCount_ = 0;
  if (ended_) return 0;  // after ended with a whole line
  const std::size_t carried = after.size - after.lines;
  if (carried > 0) std::memcpy(into.bytes.get(), after.bytes.get() + after.lines, carried);
  into.size = carried;
  // Half a batch or more left unfinished: a long line, read on to its
  // longest at once.
  const std::size_t longest = room_ - batch_;
  std::size_t want = batch_;
  if (carried >= batch_ / 2 && longest > carried) want = std::max(want, longest - carried);
  want = std::min({want, room_ - carried, limit_ - consumed_});
  // One slice where the source reads only in order.
  std::size_t count = atOffsets_ ? std::min({most, readers_, want / leastSlice_}) : 1;
  if (count < 1) count = 1;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t from = want / count * k, to = k + 1 == count ? want : want / count * (k + 1);
    Slice& slice = slices_[k];
    slice = Slice{};
    slice.at = consumed_ + from;
    slice.length = to - from;
    slice.to = into.bytes.get() + carried + from;
  }
  sliceCount_ = count;
  return count;
}

void BatchReader::readAhead(std::size_t k) {
  Slice& slice = slices_[k];
  try {
    if (!atOffsets_) {
      // In order, to a whole batch: the source may give less than asked.
      while (slice.got < slice.length && !ended_)
        slice.got += take(slice.to + slice.got, slice.length - slice.got);
    } else {
      const std::size_t got = source_.readAt(slice.at, slice.to, slice.length).value_or(0);
      slice.got = inputBytes(slice.to, got, slice.eof);
    }
  } catch (...) {
    slice.failure = std::current_exception();
  }
  slice.done = true;
}

// The slices joined in order, up to the first that the input's end cut
// short; then more reads where no line ends in them.
void BatchReader::finish(Window& into) {
  if (!into.bytes) return;  // made only while the input goes on
  if (atOffsets_) {
    for (std::size_t k = 0; k < sliceCount_ && !ended_; ++k) {
      const Slice& slice = slices_[k];
      into.size += slice.got;
      consumed_ += slice.got;
      if (slice.eof) {
        ended_ = true;
      } else if (slice.got < slice.length) {
        ended_ = true;
        endedEarly_ = consumed_ < limit_;
      }
    }
    if (consumed_ == limit_) ended_ = true;
  } else if (sliceCount_ > 0) {
    into.size += slices_[0].got;
  }
  for (;;) {
    into.lines = ended_ ? into.size : afterLastLineFeed(into.bytes.get(), 0, into.size);
    if (into.lines > 0 || ended_) break;
    // A full window holds a line longer than any that pass one saw.
    if (into.size == room_) throw InputLost();
    const std::size_t want = std::min(room_ - into.size, limit_ - consumed_);
    into.size += take(into.bytes.get() + into.size, want);
  }
  std::memset(into.bytes.get() + into.size, 0, LineReader::kSlack);
}

std::string_view BatchReader::advance() {
  aheadTasks();
  for (std::size_t k = 0; k < sliceCount_; ++k) {
    if (!slices_[k].done) readAhead(k);
  }
  planned_ = false;
  for (std::size_t k = 0; k < sliceCount_; ++k) {
    if (slices_[k].failure) std::rethrow_exception(slices_[k].failure);
  }
  Window& into = windows_[1 - current_];
  finish(into);
  current_ = 1 - current_;
  // The other window, for the batch after this one, where there is one.
  Window& next = windows_[1 - current_];
  if (!ended_ && !next.bytes) next.bytes = newWindow(room_ + LineReader::kSlack);
  return std::string_view(into.bytes.get(), into.lines);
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
