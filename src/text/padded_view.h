// A view of text that says whether bytes past its end may be read.
//
// The scans read whole 64-byte blocks, and the writers copy in fixed-size
// moves, so they read past the text's end. A padded view promises
// kPadding readable bytes after the text; a view made from a plain
// string_view promises none, and the scans then copy their last block. A
// line in a reader's window is padded (the window keeps bytes after its
// data).
#ifndef FORMTEXT_TEXT_PADDED_VIEW_H_
#define FORMTEXT_TEXT_PADDED_VIEW_H_

#include "text/room.h"

#include <cstddef>
#include <string_view>

namespace formtext {

class PaddedView {
 public:
  // The bytes past the text that a padded view lets a reader read.
  static constexpr std::size_t kPadding = 64;

  constexpr PaddedView() = default;
  // Nothing readable past the text. Implicit: a plain view is a view
  // without padding, which every reader serves, only more slowly.
  constexpr PaddedView(std::string_view text)  // NOLINT(google-explicit-constructor)
      : data_(text.data()), size_(text.size()) {}
  // readable bytes from text.data() may be read: padded where that leaves
  // kPadding or more past the text.
  constexpr PaddedView(std::string_view text, std::size_t readable)
      : data_(text.data()),
        size_(text.size() | (readable >= text.size() + kPadding ? kPaddedBit : 0)) {}

  constexpr std::string_view text() const { return {data_, size()}; }
  constexpr const char* data() const { return data_; }
  constexpr std::size_t size() const { return size_ & ~kPaddedBit; }
  constexpr bool empty() const { return size() == 0; }
  // Whether kPadding bytes past the text may be read.
  constexpr bool padded() const { return (size_ & kPaddedBit) != 0; }

 private:
  // The promise rides in the size's top bit, so that the view stays two
  // words and travels in registers: no text is that long.
  static constexpr std::size_t kPaddedBit = ~(~std::size_t{0} >> 1);

  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_PADDED_VIEW_H_
