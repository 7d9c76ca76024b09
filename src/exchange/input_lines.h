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
#include <string_view>

namespace formtext {

class InputLines {
 public:
  explicit InputLines(std::string_view input);

  // Sets line to the next line and returns true, or returns false at the end.
  bool next(std::string_view& line);

 private:
  std::string_view input_;
  std::size_t at_ = 0;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_INPUT_LINES_H_
