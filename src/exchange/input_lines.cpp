/*
 * Cuts the input at its first 0x1A byte on construction, leaving next() only line ends to find.
 */
#include "exchange/input_lines.h"

#include <cstring>

namespace formtext {

namespace {

std::string_view untilEndOfFile(std::string_view input) {
  // An empty view may hold a null pointer, which memchr must not get.
  if (input.empty()) return input;
  const void* eof = std::memchr(input.data(), 0x1A, input.size());
  if (eof == nullptr) return input;
  return input.substr(0, static_cast<const char*>(eof) - input.data());
}

}  // namespace

InputLines::InputLines(std::string_view input) : input_(untilEndOfFile(input)) {}

}  // namespace formtext
