/*
 * Cuts text into white-space separated words or blank-separated fields, handed out as views, so
 * the text must outlive them.
 */
#include "text/text_bytes.h"

#include <algorithm>

namespace formtext {

WordSlots splitWords(std::string_view text, std::size_t n) {
  n = std::min(n, WordSlots::kMaxWords);
  WordSlots words;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (words.size_ < n) {
    while (p != end && isWhiteSpace(*p)) ++p;
    if (p == end) break;
    const char* start = p;
    while (p != end && !isWhiteSpace(*p)) ++p;
    words.slots_[words.size_++] = std::string_view(start, static_cast<std::size_t>(p - start));
  }
  // Until here size_ counted the words found; now callers may index n slots, found or not.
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
  // For "a b " start ends at 4, the text's size, so nothing is added.
  if (start < text.size()) fields.push_back(text.substr(start));
  return fields;
}

}  // namespace formtext
