// Where the output bytes go: one buffer in front of a file or a string.
//
// The buffer is allocated when the sink is made, so writing, the failure
// label included, never allocates; lines reach the destination in order.
#ifndef FORMTEXT_EXCHANGE_OUTPUT_SINK_H_
#define FORMTEXT_EXCHANGE_OUTPUT_SINK_H_

#include "exchange/room.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace formtext {

class OutputSink {
 public:
  explicit OutputSink(std::size_t capacity = 1 << 16);
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;
  virtual ~OutputSink();

  // Inline for the common case, a short span that fits: a form item is
  // written as many of them.
  void write(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    writeLong(bytes);
  }
  // bytes followed by CR LF, the line end of every output line; inline,
  // as it runs for most lines.
  void writeLine(std::string_view bytes) {
    if (bytes.size() + 2 <= capacity_ - used_) {  // the common case: one copy
      char* at = buffer_.get() + used_;
      if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());  // empty lines are common
      at[bytes.size()] = '\r';
      at[bytes.size() + 1] = '\n';
      used_ += bytes.size() + 2;
      return;
    }
    write(bytes);
    write("\r\n");
  }
  // Whole lines as read, each ending in LF, written with CR LF line ends:
  // a line that ends in CR LF already is copied as it is. readable, at
  // least the run's size, is how many bytes from run.data() may be read;
  // with 64 to spare, line feeds are found in place.
  void writeLines(std::string_view run, std::size_t readable = 0);
  // Hands everything buffered to the destination.
  void flush();

 protected:
  virtual void emit(std::string_view bytes) = 0;

 private:
  void writeLong(std::string_view bytes);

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

// Writes to an open file; write errors are not reported (the host reads
// whatever reached the file). Does not close the file.
class FileSink : public OutputSink {
 public:
  // Writes go out in blocks of capacity bytes, straight to the file.
  explicit FileSink(std::FILE* file, std::size_t capacity = 1 << 20);
  ~FileSink() override { flush(); }

 protected:
  void emit(std::string_view bytes) override;

 private:
  std::FILE* file_;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_OUTPUT_SINK_H_
