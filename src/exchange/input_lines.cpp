#include "exchange/input_lines.h"

#include <cstring>

namespace formtext {

namespace {

std::string_view untilEndOfFile(std::string_view input) {
  if (input.empty()) return input;
  const void* eof = std::memchr(input.data(), 0x1A, input.size());
  if (eof == nullptr) return input;
  return input.substr(0, static_cast<const char*>(eof) - input.data());
}

}  // namespace

InputLines::InputLines(std::string_view input) : input_(untilEndOfFile(input)) {}

bool InputLines::next(std::string_view& line) {
  if (at_ >= input_.size()) return false;
  std::size_t end = input_.find('\n', at_);
  if (end == std::string_view::npos) {
    line = input_.substr(at_);
    at_ = input_.size();
    return true;
  }
  line = input_.substr(at_, end - at_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  at_ = end + 1;
  return true;
}

}  // namespace formtext
