#include "text/text_bytes.h"

#include <cassert>

#include "text/numbers.h"

namespace formtext {

std::size_t findAtBoundary(std::string_view text, std::string_view needle,
                           std::size_t from) {
  const char first = needle.front();
  for (std::size_t i = from; i < text.size(); i += charLengthAt(text, i)) {
    if (text[i] == first && text.substr(i, needle.size()) == needle) return i;
  }
  return std::string_view::npos;
}

std::size_t replaceAllInto(std::string_view text, std::string_view from,
                           std::string_view to, std::string& out) {
  out.clear();
  std::size_t count = 0;
  std::size_t copied = 0;  // text before this is in out
  for (std::size_t at = findAtBoundary(text, from); at != std::string_view::npos;
       at = findAtBoundary(text, from, copied)) {
    out.append(text.substr(copied, at - copied));
    out.append(to);
    copied = at + from.size();
    ++count;
  }
  out.append(text.substr(copied));
  return count;
}

std::string replaceAll(std::string_view text, std::string_view from,
                       std::string_view to) {
  std::string out;
  replaceAllInto(text, from, to, out);
  return out;
}

WordSlots splitWords(std::string_view text, std::size_t n) {
  assert(n <= WordSlots::kMaxWords);
  WordSlots words;
  std::size_t i = 0;
  while (words.size_ < n) {
    while (i < text.size() && isWhiteSpace(text[i])) ++i;
    if (i == text.size()) break;
    std::size_t start = i;
    while (i < text.size() && !isWhiteSpace(text[i])) ++i;
    words.slots_[words.size_++] = text.substr(start, i - start);
  }
  words.size_ = n;
  return words;
}

std::vector<std::string_view> splitOnBlank(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t blank = text.find(' '); blank != std::string_view::npos;
       blank = text.find(' ', start)) {
    fields.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  if (start < text.size()) fields.push_back(text.substr(start));
  return fields;
}

}  // namespace formtext
