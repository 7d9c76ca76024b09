#include "exchange/batch_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/char_scan.h"

namespace formtext {

namespace {

// Just after the last LF in [0, to) of base; 0 where there is none. Whole
// 64-byte blocks go by masks: a window of one long line has its only LF,
// if any, at the end.
std::size_t afterLastLineFeed(const char* base, std::size_t to) {
  std::size_t at = to;
  for (; at >= 64; at -= 64) {
    const std::uint64_t lf = lineFeedMask(reinterpret_cast<const unsigned char*>(base) + at - 64);
    if (lf != 0) return at - static_cast<std::size_t>(std::countl_zero(lf));
  }
  while (at > 0 && base[at - 1] != '\n') --at;
  return at;
}

}  // namespace

BatchReader::BatchReader(ByteSource& source, std::size_t limit, std::size_t longest,
                         std::size_t batch)
    : source_(source),
      limit_(limit),
      longest_(longest),
      batch_(batch < 1 ? 1 : batch),
      room_(longest + batch_) {}

// Reads into `into` in order until it holds upTo bytes or the input ends.
void BatchReader::take(Window& into, std::size_t upTo) {
  while (into.size < upTo && !ended_) {
    const std::size_t want = std::min(upTo - into.size, limit_ - consumed_);
    if (want == 0) {
      ended_ = true;
      break;
    }
    bool dry = false;
    const std::size_t got = readInput(source_, into.bytes.get() + into.size, want, ended_, dry);
    if (dry) endedEarly_ = consumed_ < limit_;
    consumed_ += got;
    into.size += got;
  }
}

void BatchReader::fill(Window& into, const Window& after) {
  if (!into.bytes) into.bytes = newWindow(room_ + LineReader::kSlack);
  // What the batch before left of a line goes first.
  const std::size_t carried = after.size - after.lines;
  if (carried > 0) std::memcpy(into.bytes.get(), after.bytes.get() + after.lines, carried);
  into.size = carried;
  into.lines = 0;
  // Half a batch or more left unfinished: a long line, read on to its
  // longest at once.
  std::size_t upTo = carried + batch_;
  if (carried >= batch_ / 2) upTo = std::max(upTo, longest_);
  take(into, std::min(upTo, room_));
  for (;;) {
    into.lines = ended_ ? into.size : afterLastLineFeed(into.bytes.get(), into.size);
    if (into.lines > 0 || ended_) break;
    // A full window holds a line longer than longest: no batch holds it.
    if (into.size == room_) {
      tooLong_ = true;
      into.size = 0;
      break;
    }
    take(into, room_);
  }
  std::memset(into.bytes.get() + into.size, 0, LineReader::kSlack);
}

void BatchReader::readAhead() noexcept {
  if (readAhead_) return;
  readAhead_ = true;
  Window& into = windows_[1 - current_];
  const Window& after = windows_[current_];
  try {
    fill(into, after);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

std::optional<std::string_view> BatchReader::ahead() const {
  if (!readAhead_ || failure_) return std::nullopt;
  const Window& batch = windows_[1 - current_];
  return std::string_view(batch.bytes.get(), batch.lines);
}

std::string_view BatchReader::advance() {
  readAhead();
  readAhead_ = false;
  if (failure_) std::rethrow_exception(failure_);
  current_ = 1 - current_;
  const Window& batch = windows_[current_];
  return std::string_view(batch.bytes.get(), batch.lines);
}

}  // namespace formtext
