// A view of text that promises how far past its end may be read.
//
// The scans read whole 64-byte blocks, and the writers copy in fixed-size
// moves, so they read past the text's end. A PaddedView says how far
// that is allowed: readable() bytes from data() in all, never fewer than
// size(). A line in a reader's window has its padding (the window keeps
// bytes after its data); a view made from a plain string_view promises
// nothing past the text, and the scans then copy their last block.
#ifndef FORMTEXT_TEXT_PADDED_VIEW_H_
#define FORMTEXT_TEXT_PADDED_VIEW_H_

#include "text/room.h"

#include <cstddef>
#include <string_view>

namespace formtext {

class PaddedView {
 public:
  constexpr PaddedView() = default;
  // Nothing readable past the text. Implicit: a plain view is a padded
  // view with no padding, which every reader serves, only more slowly.
  constexpr PaddedView(std::string_view text)  // NOLINT(google-explicit-constructor)
      : text_(text), readable_(text.size()) {}
  // readable bytes from text.data() may be read; fewer than text.size()
  // count as text.size().
  constexpr PaddedView(std::string_view text, std::size_t readable)
      : text_(text), readable_(readable < text.size() ? text.size() : readable) {}

  constexpr std::string_view text() const { return text_; }
  constexpr const char* data() const { return text_.data(); }
  constexpr std::size_t size() const { return text_.size(); }
  constexpr bool empty() const { return text_.empty(); }
  constexpr std::size_t readable() const { return readable_; }
  // Whether at least n bytes past the text's end may be read.
  constexpr bool hasPadding(std::size_t n) const { return readable_ - text_.size() >= n; }

 private:
  std::string_view text_;
  std::size_t readable_ = 0;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_PADDED_VIEW_H_
