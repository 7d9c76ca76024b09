// The input's lines, read by our own line-end rules so that every platform
// sees the same lines.
//
// A line ends at LF; a CR directly before that LF belongs to the line end,
// any other CR stays in the line. The input ends at its first 0x1A byte or
// at its end. A last line without a line end counts; nothing follows the
// final line end. The lines are views into the input: it is the line store.
#ifndef FORMTEXT_EXCHANGE_INPUT_LINES_H_
#define FORMTEXT_EXCHANGE_INPUT_LINES_H_

#include <cstddef>
#include <cstring>
#include <string_view>

namespace formtext {

class InputLines {
 public:
  explicit InputLines(std::string_view input);

  // Sets line to the next line and returns true, or returns false at the end.
  // Inline: it runs once per line in both passes.
  bool next(std::string_view& line) {
    const std::size_t size = input_.size();
    if (at_ >= size) return false;
    const char* start = input_.data() + at_;
    const void* lf = std::memchr(start, '\n', size - at_);
    if (lf == nullptr) {
      line = std::string_view(start, size - at_);
      at_ = size;
      return true;
    }
    std::size_t length =
        static_cast<std::size_t>(static_cast<const char*>(lf) - start);
    at_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;  // CR LF
    line = std::string_view(start, length);
    return true;
  }

 private:
  std::string_view input_;
  std::size_t at_ = 0;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_INPUT_LINES_H_
