#include "text/text_bytes.h"

#include <algorithm>

namespace formtext {

std::size_t findAtBoundary(std::string_view text, std::string_view needle, std::size_t from) {
  // A byte search finds the candidates fast; only those are checked.
  BoundaryCursor cursor(text, from);
  for (std::size_t at = text.find(needle, from); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    if (cursor.isBoundary(at)) return at;
  }
  return std::string_view::npos;
}

std::size_t replaceAllInto(std::string_view text, std::string_view from, std::string_view to,
                           std::string& out) {
  std::size_t at = findAtBoundary(text, from);
  if (at == std::string_view::npos) return 0;
  out.clear();
  std::size_t count = 0;
  std::size_t copied = 0;  // text before this is in out
  for (; at != std::string_view::npos; at = findAtBoundary(text, from, copied)) {
    out.append(text.substr(copied, at - copied));
    out.append(to);
    copied = at + from.size();
    ++count;
  }
  out.append(text.substr(copied));
  return count;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (replaceAllInto(text, from, to, out) == 0) out = text;
  return out;
}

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
