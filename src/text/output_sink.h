// Where the output bytes go: one buffer, allocated when the sink is made
// (writing, the failure label included, never allocates), in front of a
// file or a string; or one that grows to hold the whole answer.
#ifndef FORMTEXT_TEXT_OUTPUT_SINK_H_
#define FORMTEXT_TEXT_OUTPUT_SINK_H_

#include "text/room.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formtext {

// A sink that holds the whole answer found no memory for it.
class AnswerTooLarge : public std::runtime_error {
 public:
  AnswerTooLarge() : std::runtime_error("the answer does not fit in memory") {}
};

class OutputSink {
 public:
  // Whole: the buffer grows to hold everything written until flush, and
  // throws AnswerTooLarge where it cannot.
  enum class Holds { kBlocks, kWhole };

  explicit OutputSink(std::size_t capacity = 1 << 16, Holds holds = Holds::kBlocks);
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;
  virtual ~OutputSink();

  // bytes as they are; inline, as a line is written in a few pieces.
  void write(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    writeLong(bytes);
  }
  // bytes followed by CR LF, the line end of every output line.
  void writeLine(std::string_view bytes) {
    if (bytes.size() + 2 <= capacity_ - used_) {  // the common case: one copy
      char* at = buffer_.get() + used_;
      std::memcpy(at, bytes.data(), bytes.size());
      at[bytes.size()] = '\r';
      at[bytes.size() + 1] = '\n';
      used_ += bytes.size() + 2;
      return;
    }
    write(bytes);
    writeLineEnd();
  }
  // The CR LF that ends a line written in pieces.
  void writeLineEnd() { write("\r\n"); }
  // Hands everything buffered to the destination, in one piece.
  void flush();

 protected:
  virtual void emit(std::string_view bytes) = 0;

 private:
  void writeLong(std::string_view bytes);

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  Holds holds_;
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
