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
  const char* const data = run.data();
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const std::size_t size = run.size();
  // In place, each piece moves in one fixed-size copy of a whole block.
  const bool roomy = readable >= size + 64;
  constexpr std::size_t kBlockRoom = 64 + 64 + 64;  // bytes, CRs, the copy's overshoot
  const char* copied = data;  // bytes before this are written
  bool cr = false;            // the byte before the block is a CR
  for (std::size_t at = 0; at < size; at += 64) {
    const std::size_t left = size - at;
    std::uint64_t lf, crs;
    if (left >= 64 || roomy) {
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
    std::uint64_t bare = lf & ~((crs << 1) | (cr ? 1u : 0u));
    cr = (crs >> 63) != 0;
    if (bare == 0) continue;
    write(std::string_view(copied, static_cast<std::size_t>(data + at - copied)));
    copied = data + at;
    if (capacity_ - used_ < kBlockRoom) flush();
    if (capacity_ - used_ < kBlockRoom) {
      // A sink too small for a block's worth: one piece at a time.
      for (; bare != 0; bare &= bare - 1) {
        const char* end = data + at + lowestBit(bare);
        write(std::string_view(copied, static_cast<std::size_t>(end - copied)));
        write("\r");
        copied = end;
      }
      continue;
    }
    char* out = buffer_.get() + used_;
    if (bare == ~std::uint64_t{0}) {
      // 64 empty lines, as a run of blank lines makes them.
      static constexpr char kLineEnds[16] = {'\r', '\n', '\r', '\n', '\r', '\n', '\r', '\n',
                                             '\r', '\n', '\r', '\n', '\r', '\n', '\r', '\n'};
      for (int i = 0; i < 8; ++i) std::memcpy(out + 16 * i, kLineEnds, 16);
      used_ += 128;
      copied = data + at + 64;
      continue;
    }
    // Each piece runs from the last line feed (or the block's start) to the
    // next bare one, which then follows its CR as the next piece's first
    // byte; a piece is at most 64 bytes.
    for (; bare != 0; bare &= bare - 1) {
      const char* end = data + at + lowestBit(bare);
      const auto n = static_cast<std::size_t>(end - copied);
      std::memcpy(out, copied, roomy ? 64 : n);
      out += n;
      *out++ = '\r';
      copied = end;
    }
    used_ = static_cast<std::size_t>(out - buffer_.get());
  }
  write(std::string_view(copied, static_cast<std::size_t>(data + size - copied)));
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
