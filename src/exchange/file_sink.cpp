/*
 * Passes the bytes OutputSink has gathered on to an open file.
 */
#include "exchange/file_sink.h"

#include "platform/platform.h"

namespace formtext {

FileSink::FileSink(std::FILE* file, std::size_t capacity, Holds holds)
    : OutputSink(capacity, holds), file_(file) {
  // Must come before any other operation on the stream.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

void FileSink::emit(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file_); }

}  // namespace formtext
