// The label of the step under way: the one report the tool ever makes.
//
// Every step of the header, text item and cell code sets it on entry; when
// anything fails, the driver writes it to the output. Setting it happens
// for every character of a text item, so it only records which step runs
// and the few values its text carries; the bytes are produced by render(),
// and only when a failure is reported.
#ifndef FORMTEXT_EXCHANGE_STEP_LABEL_H_
#define FORMTEXT_EXCHANGE_STEP_LABEL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formtext {

// The steps, in the order in which a run meets them.
enum class Step : std::uint8_t {
  kNone,            // nothing begun yet: the empty label
  kClickRecord,     // looking for the click record
  kWidthRecord,     // looking for the width record
  kSpacingRecord,   // looking for the spacing record
  kClassRecord,     // taking a size-class record
  kTextItemSearch,  // looking for a text item
  kBracketSearch,   // looking for an empty bracket pair
  kGetDate,         // getting today's date
  kGlyphSearch,     // looking for glyphs
  kMetrics,         // selecting the character width and spacing
  kHeadX,           // computing the x of the text's head
  kMarkerRemoval,   // removing selection markers
  kLayoutStart,     // starting the cell layout
  kStoreLeftX,      // storing a cell's left x
  kWidthClassTest,  // testing a character's width class (carries a position)
  kTwoByteStore,    // storing a two-byte character
  kOneByteStore,    // storing a one-byte character (carries p, s, byte, line)
  kOneByteCounted,  // one-byte character stored
  kScanFromEnd,     // scanning the cells from the end
  kCompareClick,    // comparing the click with a glyph
  kJoinCells,       // joining the cells
};

// The fixed code page 932 bytes of a step's label; for the two steps that
// carry values, the fixed part that the values follow.
std::string_view stepText(Step step);

class StepLabel {
 public:
  void set(Step step) { step_ = step; }

  // "半角か全角か " followed by the decimal position.
  void setWidthClassTest(std::size_t position) {
    step_ = Step::kWidthClassTest;
    position_ = position;
  }

  // The text start s and the line that the one-byte label quotes, for the
  // whole layout of one line; does not change the step. The line is held as
  // a view: it must stay alive and unchanged while the layout runs.
  void setLayoutLine(std::size_t start, std::string_view line) {
    start_ = start;
    line_ = line;
  }

  // "半角の場合は1バイト格納::" p "::" s "::" byte "::" line, with s and the
  // line from setLayoutLine.
  void setOneByteStore(std::size_t position, char byte) {
    step_ = Step::kOneByteStore;
    position_ = position;
    byte_ = byte;
  }

  Step step() const { return step_; }

  // Hands the label's bytes to write(std::string_view), piece by piece.
  // Allocates nothing, so it can report a failed allocation.
  template <typename Write>
  void render(Write&& write) const;

  // The label's bytes as one string, for tests and diagnostics.
  std::string text() const;

 private:
  Step step_ = Step::kNone;
  std::size_t position_ = 0;
  std::size_t start_ = 0;
  char byte_ = 0;
  std::string_view line_;
};

// Decimal digits of n into buf (room for 20), as toDecimalText writes them;
// returns the digits.
std::string_view formatDecimal(std::uint64_t n, char (&buf)[20]);

template <typename Write>
void StepLabel::render(Write&& write) const {
  write(stepText(step_));
  char digits[20];
  if (step_ == Step::kWidthClassTest) {
    write(formatDecimal(position_, digits));
  } else if (step_ == Step::kOneByteStore) {
    write(formatDecimal(position_, digits));
    write("::");
    write(formatDecimal(start_, digits));
    write("::");
    write(std::string_view(&byte_, 1));
    write("::");
    write(line_);
  }
}

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_STEP_LABEL_H_
