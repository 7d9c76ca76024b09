// Where the output bytes go: one buffer in front of a file or a string.
//
// The buffer is allocated when the sink is made, so writing, the failure
// label included, never allocates; lines reach the destination in order.
#ifndef FORMTEXT_TEXT_OUTPUT_SINK_H_
#define FORMTEXT_TEXT_OUTPUT_SINK_H_

#include "text/room.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formtext {

// Copies the n bytes at from to to, n a multiple of 16, in moves of 16
// bytes: left to itself, a compiler may make a string move of a fixed
// copy on a path it deems cold, which costs more than the copy.
template <std::size_t n>
inline void copyFixed(char* to, const char* from) {
  static_assert(n % 16 == 0, "whole moves of 16");
  for (std::size_t k = 0; k < n; k += 16) std::memcpy(to + k, from + k, 16);
}

class OutputSink {
 public:
  explicit OutputSink(std::size_t capacity = 1 << 16);
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;
  virtual ~OutputSink();

  // Inline for the common case, a short span that fits: a form item is
  // written as many of them. The members are read once: a store of a char
  // may alias them, and the compiler would read them again after each.
  void write(std::string_view bytes) {
    const std::size_t used = used_;
    if (bytes.size() <= capacity_ - used) {
      std::memcpy(buffer_.get() + used, bytes.data(), bytes.size());
      used_ = used + bytes.size();
      return;
    }
    writeLong(bytes);
  }
  // bytes followed by CR LF, the line end of every output line; inline,
  // as it runs for most lines.
  void writeLine(std::string_view bytes) {
    const std::size_t used = used_, n = bytes.size();
    if (n + 2 <= capacity_ - used) {  // the common case: one copy
      char* at = buffer_.get() + used;
      used_ = used + n + 2;
      if (n != 0) std::memcpy(at, bytes.data(), n);  // empty lines are common
      at[n] = '\r';
      at[n + 1] = '\n';
      return;
    }
    write(bytes);
    write("\r\n");
  }
  // The CR LF that ends a line written in pieces.
  void writeLineEnd() {
    const std::size_t used = used_;
    if (2 <= capacity_ - used) {
      char* at = buffer_.get() + used;
      used_ = used + 2;
      at[0] = '\r';
      at[1] = '\n';
      return;
    }
    writeLong("\r\n");
  }
  // The readable bytes after what writeSpan and writeLineSpan are handed,
  // as a line in the reader's window or a PaddedText has them.
  static constexpr std::size_t kSpanSlack = 64;
  // write for bytes followed by kSpanSlack readable bytes, as every span
  // of a padded line is: one fixed-size move of 32 or 64 bytes takes up to
  // 64, so its length costs no branch that the processor must guess.
  void writeSpan(std::string_view bytes) {
    const std::size_t used = used_, n = bytes.size();
    if (n <= kSpanSlack && kSpanSlack <= capacity_ - used) {
      used_ = used + n;
      if (n <= 32) {
        copyFixed<32>(buffer_.get() + used, bytes.data());
      } else {
        copyFixed<kSpanSlack>(buffer_.get() + used, bytes.data());
      }
      return;
    }
    write(bytes);
  }
  // writeLine for a whole line followed by kSpanSlack readable bytes, as
  // every line in a reader's window is: most lines of a drawing are
  // shorter, and leave in one fixed-size move of 16 or 64 bytes (a short
  // line does not pay for the long move: runs of empty lines are common).
  void writeLineSpan(std::string_view bytes) {
    const std::size_t used = used_, n = bytes.size();
    if (n <= kSpanSlack && kSpanSlack + 2 <= capacity_ - used) {
      char* at = buffer_.get() + used;
      used_ = used + n + 2;
      if (n <= 16) {
        copyFixed<16>(at, bytes.data());
      } else {
        copyFixed<kSpanSlack>(at, bytes.data());
      }
      at[n] = '\r';
      at[n + 1] = '\n';
      return;
    }
    writeLine(bytes);
  }
  // n empty lines, each a CR LF. Up to 64 of them, the runs that readers
  // hand out, leave in one fixed-size move of 128 bytes where they fit.
  void writeEmptyLines(std::size_t n) {
    const std::size_t used = used_;
    if (n <= 64 && kLineEnds.size() <= capacity_ - used) {
      copyFixed<kLineEnds.size()>(buffer_.get() + used, kLineEnds.data());
      used_ = used + 2 * n;
      return;
    }
    writeManyEmptyLines(n);
  }
  // Writing in place, for a writer that copies in fixed-size moves: the
  // buffer's free bytes, from the pointer given up to limit(), at least n
  // of them (flushing first where fewer are free, so no sooner than any
  // write would; n at most the capacity), of which commit(end) takes those
  // before end. Nothing else may be written in between.
  char* reserve(std::size_t n) {
    if (capacity_ - used_ < n) flush();
    return buffer_.get() + used_;
  }
  const char* limit() const { return buffer_.get() + capacity_; }
  void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
  // The bytes the buffer holds.
  std::size_t capacity() const { return capacity_; }
  // Hands everything buffered to the destination.
  void flush();

 protected:
  virtual void emit(std::string_view bytes) = 0;

 private:
  void writeLong(std::string_view bytes);
  void writeManyEmptyLines(std::size_t n);
  // 64 CR LF.
  static constexpr std::array<char, 128> kLineEnds = [] {
    std::array<char, 128> ends{};
    for (std::size_t i = 0; i < ends.size(); i += 2) {
      ends[i] = '\r';
      ends[i + 1] = '\n';
    }
    return ends;
  }();

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
};

// Appends to a string, for tests and for tools that keep the output.
class StringSink : public OutputSink {
 public:
  explicit StringSink(std::string& out, std::size_t capacity = 1 << 16)
      : OutputSink(capacity), out_(out) {}
  ~StringSink() override { flush(); }

 protected:
  void emit(std::string_view bytes) override { out_.append(bytes); }

 private:
  std::string& out_;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_OUTPUT_SINK_H_
