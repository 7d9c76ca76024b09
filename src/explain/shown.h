// What the explanation and the check of the forms both show of a text:
// its characters as cells, code page 932 as UTF-8, numbers for people; and
// the sink both run the tool into.
#ifndef FORMTEXT_EXPLAIN_SHOWN_H_
#define FORMTEXT_EXPLAIN_SHOWN_H_

#include "explain/room.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "text/output_sink.h"

namespace formtext {

// Drops a run's answer, for a tool that shows what the run did instead.
class DiscardSink : public OutputSink {
 public:
  DiscardSink() : OutputSink(1 << 12) {}
  ~DiscardSink() override { flush(); }

 protected:
  void emit(std::string_view) override {}
};

// A character the explanation shows.
struct ShownCell {
  std::size_t index = 0;  // from 0
  std::string bytes;      // as laid out; the hit one before its flip
  double leftX = 0;
  double width = 0;  // a two-byte character is the width, a one-byte half
  bool glyph = false;
  // A glyph flips for a click right of leftX up to here: the least left x
  // of the glyphs after it, or infinity for the last glyph.
  double zoneEnd = 0;
};

// Code page 932 text as UTF-8; control bytes and bytes that are no
// character show as <XX>.
std::string toUtf8(std::string_view text);

// The longest start of code page 932 text of at most most bytes that ends
// at a character boundary: a cut that never splits a character.
std::string_view cp932Prefix(std::string_view text, std::size_t most);

// UTF-8 text of at most most bytes, cut at a character boundary and ended
// with "…" where it had more.
std::string utf8Shortened(std::string_view text, std::size_t most);

// Shortest decimal text of a double, for people: 4, 2.5, -1×10^20 (never
// e notation).
std::string formatNumber(double value);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_SHOWN_H_
