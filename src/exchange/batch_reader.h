// The input in batches of whole lines, for a pass two that answers a batch
// while the next is read: two windows take turns, so that the batch handed
// out stays where it is while the other window fills.
#ifndef FORMTEXT_EXCHANGE_BATCH_READER_H_
#define FORMTEXT_EXCHANGE_BATCH_READER_H_

#include "exchange/room.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>

#include "exchange/byte_source.h"
#include "exchange/line_reader.h"

namespace formtext {

// A batch is what reads of about `batch` bytes complete, by the line-end
// rules of LineReader: it ends after a line feed, or at the input's end
// (whose last line may lack one). A batch that would end inside a line
// reads on to that line's end.
class BatchReader {
 public:
  // longest: no line is longer, line end included, as pass one found, or
  // the longest this reader holds where nothing read the input before.
  BatchReader(ByteSource& source, std::size_t limit, std::size_t longest, std::size_t batch);
  BatchReader(const BatchReader&) = delete;
  BatchReader& operator=(const BatchReader&) = delete;

  // Reads the batch after the one advance gave last into the other window.
  // It may run on another thread while the batch advance gave is in use,
  // never beside advance or another readAhead. Throws nothing: what went
  // wrong comes out of the next advance. Once per batch; a second call
  // before advance does nothing.
  void readAhead() noexcept;
  // The batch read ahead (read now where readAhead did not run), or empty
  // at the end, or at a line longer than longest (tooLong then tells). It
  // lives until the next advance, and LineReader::kSlack readable bytes
  // follow it. Throws InputLost where the input could not be read.
  std::string_view advance();
  // The batch that the next advance gives, where readAhead has read it
  // since the last advance and met no failure; else nullopt.
  std::optional<std::string_view> ahead() const;

  // Where the input ended: the bytes before its 0x1A, its end or the limit.
  std::size_t inputSize() const { return consumed_; }
  // True when the source ended before the limit.
  bool endedEarly() const { return endedEarly_; }
  // True when the batches stopped at a line longer than longest.
  bool tooLong() const { return tooLong_; }

 private:
  struct Window {
    WindowBytes bytes;      // room_ + kSlack
    std::size_t size = 0;   // bytes held
    std::size_t lines = 0;  // of them, whole lines
  };
  void fill(Window& into, const Window& after);
  void take(Window& into, std::size_t upTo);

  ByteSource& source_;
  std::size_t limit_;
  std::size_t longest_;
  std::size_t batch_;
  std::size_t room_;
  Window windows_[2];
  int current_ = 1;  // the window of the batch handed out; the first read goes to 0
  bool readAhead_ = false;
  std::exception_ptr failure_;
  bool tooLong_ = false;
  std::size_t consumed_ = 0;
  bool ended_ = false;
  bool endedEarly_ = false;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_BATCH_READER_H_
