// Byte-string helpers for code page 932 text.
//
// Text is never converted: lengths and positions count bytes, and a
// character is one byte or, after a lead byte, two.
#ifndef FORMTEXT_TEXT_TEXT_BYTES_H_
#define FORMTEXT_TEXT_TEXT_BYTES_H_

#include "text/room.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_classes.h"

namespace formtext {

// True where text begins with the bytes of key, a string literal (its
// closing zero not counted): compiled to a few fixed compares, as it runs
// for every line.
template <std::size_t N>
constexpr bool startsWithKey(std::string_view text, const char (&key)[N]) {
  return text.size() >= N - 1 && std::char_traits<char>::compare(text.data(), key, N - 1) == 0;
}

// True where text equals lower (lower-case ASCII) in any case of its ASCII
// letters: names in settings and styles.
inline bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// Up to kMaxWords white-space separated words, as views into the text;
// slots past the words read stay empty.
class WordSlots {
 public:
  static constexpr std::size_t kMaxWords = 6;
  std::string_view operator[](std::size_t i) const { return slots_[i]; }
  std::size_t size() const { return size_; }

 private:
  friend WordSlots splitWords(std::string_view text, std::size_t n);
  std::array<std::string_view, kMaxWords> slots_{};
  std::size_t size_ = 0;
};

// The first n (at most kMaxWords) words of text, in n slots. Runs of white
// space, leading ones included, separate words; words past the n-th are not
// read.
WordSlots splitWords(std::string_view text, std::size_t n);

// The text cut at every blank (0x20): two blanks in a row give an empty
// field, a trailing blank adds none, the empty text gives no field. Other
// white space stays inside its field.
std::vector<std::string_view> splitOnBlank(std::string_view text);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_TEXT_BYTES_H_
