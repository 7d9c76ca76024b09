#include "text/output_sink.h"

#include <cstring>
#include <utility>

namespace formtext {

OutputSink::OutputSink(std::size_t capacity) : buffer_(new char[capacity]), capacity_(capacity) {}

OutputSink::~OutputSink() = default;

void OutputSink::writeLong(std::string_view bytes) {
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
  used_ = 0;
  emit(std::string_view(buffer_.get(), n));
}

}  // namespace formtext
