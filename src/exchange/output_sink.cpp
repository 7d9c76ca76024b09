#include "exchange/output_sink.h"

#include <cstring>

#include "text/char_scan.h"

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

void OutputSink::writeLines(std::string_view run, std::size_t readable) {
  const auto* p = reinterpret_cast<const unsigned char*>(run.data());
  const char* copied = run.data();  // bytes before this are written
  bool cr = false;                  // the byte before the block is a CR
  for (std::size_t at = 0; at < run.size(); at += 64) {
    const std::size_t left = run.size() - at;
    std::uint64_t lf, crs;
    if (left >= 64 || readable >= run.size() + 64) {
      lf = lineFeedMask(p + at);
      crs = equalMask(p + at, '\r', '\r');
    } else {
      unsigned char padded[64] = {};
      std::memcpy(padded, p + at, left);
      lf = lineFeedMask(padded);
      crs = equalMask(padded, '\r', '\r');
    }
    if (left < 64) lf &= bitsBelow(static_cast<unsigned>(left));
    // A line feed without a CR before it gets one.
    for (std::uint64_t bare = lf & ~((crs << 1) | (cr ? 1u : 0u)); bare != 0; bare &= bare - 1) {
      const char* end = run.data() + at + lowestBit(bare);
      writeLine(std::string_view(copied, static_cast<std::size_t>(end - copied)));
      copied = end + 1;
    }
    cr = (crs >> 63) != 0;
  }
  write(std::string_view(copied, static_cast<std::size_t>(run.data() + run.size() - copied)));
}

void OutputSink::flush() {
  if (used_ == 0) return;
  std::size_t n = used_;
  used_ = 0;
  emit(std::string_view(buffer_.get(), n));
}

FileSink::FileSink(std::FILE* file, std::size_t capacity) : OutputSink(capacity), file_(file) {
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

void FileSink::emit(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file_); }

}  // namespace formtext
