// Text followed by bytes that may be read past its end.
//
// The scans read whole 64-byte blocks, and the writers copy in fixed-size
// moves, so they read past the text's end. A PaddedView promises kPadding
// readable bytes after its text; the promise is made once, where the view
// is made: by the line reader, whose window keeps them after every line,
// or by a PaddedText, which owns a copy of the text and its padding.
#ifndef FORMTEXT_TEXT_PADDED_VIEW_H_
#define FORMTEXT_TEXT_PADDED_VIEW_H_

#include "text/room.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace formtext {

class PaddedView {
 public:
  // The bytes past the text that a reader may read.
  static constexpr std::size_t kPadding = 64;

  constexpr PaddedView() : PaddedView(kNothing, 0) {}
  // text, whose owner keeps kPadding readable bytes after it.
  static constexpr PaddedView promised(std::string_view text) {
    return PaddedView(text.data(), text.size());
  }

  constexpr std::string_view text() const { return {data_, size_}; }
  constexpr const char* data() const { return data_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }

 private:
  constexpr PaddedView(const char* data, std::size_t size) : data_(data), size_(size) {}
  // What an empty view reads past its end.
  static constexpr char kNothing[kPadding] = {};

  const char* data_;
  std::size_t size_;
};

// A copy of a text with its padding, for text that does not come from the
// line reader: the explanation's edited lines, the tests' lines.
class PaddedText {
 public:
  explicit PaddedText(std::string_view text)
      : bytes_(std::string(text).append(PaddedView::kPadding, '\0')), size_(text.size()) {}
  PaddedView view() const {
    return PaddedView::promised(std::string_view(bytes_).substr(0, size_));
  }
  operator PaddedView() const { return view(); }  // NOLINT(google-explicit-constructor)
  std::string_view text() const { return view().text(); }

 private:
  std::string bytes_;
  std::size_t size_;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_PADDED_VIEW_H_
