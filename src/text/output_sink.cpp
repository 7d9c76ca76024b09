/*
 * Serves writes that find no room: a block sink empties its buffer through emit, a whole-answer
 * sink moves to a bigger one and emits only on flush.
 */
#include "text/output_sink.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace formtext {

OutputSink::OutputSink(std::size_t capacity, Holds holds)
    : buffer_(new char[capacity]), capacity_(capacity), holds_(holds) {}

// Cannot flush, as the derived emit is gone by now; a derived sink flushes in its own destructor.
OutputSink::~OutputSink() = default;

void OutputSink::writeLong(std::string_view bytes) {
  if (holds_ == Holds::kWhole) {
    // Twice what it holds, or what this piece needs: linear in the answer.
    const std::size_t needed = used_ + bytes.size();
    if (needed < used_) throw AnswerTooLarge();
    // With 60 of 64 bytes used, a piece of 10 gives 128, one of 100 gives 160.
    const std::size_t capacity = std::max(needed, capacity_ * 2);
    std::unique_ptr<char[]> bigger(new (std::nothrow) char[capacity]);
    if (!bigger) throw AnswerTooLarge();
    std::memcpy(bigger.get(), buffer_.get(), used_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ = needed;
    return;
  }
  // Earlier bytes go out first, which keeps the order and leaves used_ at 0.
  flush();
  if (bytes.size() >= capacity_) {  // too big to be worth a copy
    emit(bytes);
    return;
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void OutputSink::flush() {
  if (used_ == 0) return;
  std::size_t n = used_;
  // Cleared before emit, so that if emit throws, a later flush does not send these bytes again.
  used_ = 0;
  emit(std::string_view(buffer_.get(), n));
}

}  // namespace formtext
