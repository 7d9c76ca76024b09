// Text items: the lines "ch ..." and "cv ..." whose text, after the first
// double quote, the host draws. Their empty bracket pairs get today's date,
// and the glyph under the click is flipped.
#ifndef FORMTEXT_TEXT_TEXT_ITEM_H_
#define FORMTEXT_TEXT_TEXT_ITEM_H_

#include <string>
#include <string_view>
#include <utility>

#include "exchange/header_records.h"
#include "exchange/step_label.h"
#include "text/char_cells.h"
#include "text/date_text.h"

namespace formtext {

// What the size-class and alignment records before a text item set.
struct TextState {
  std::string classLine = "cn1";  // the whole last size-class record
  double alignment = 0;           // 0 start, 1 centre, 2 end of the extent
};

struct TextMetrics {
  double charWidth = 0;    // a two-byte character; a one-byte one is half
  double charSpacing = 0;  // the gap after every character
};

// What the rewrite of the last line found, for tools that explain a run;
// the cells of a form stay in the workspace's cell table until the next.
struct ItemTrace {
  bool textItem = false;  // the line began "ch " or "cv "
  bool form = false;      // it held a glyph, so it was laid out
  TextMetrics metrics;
  double headX = 0;
  Toggle toggle;  // the cell the click flipped, if any
};

// What a run keeps for rewriting text items, so that an item allocates
// nothing once the buffers have grown.
class TextWorkspace {
 public:
  explicit TextWorkspace(DateSource source) : today(std::move(source)) {}

  // selectMetrics, remembered for the last class line and header; the
  // header must not change while the workspace is in use.
  const TextMetrics& metricsFor(std::string_view classLine,
                                const ExchangeHeader& header);

  DateSource today;
  CellTable cells;
  std::string scratch;
  ItemTrace trace;

 private:
  bool metricsKnown_ = false;
  const ExchangeHeader* metricsHeader_ = nullptr;
  std::string metricsClass_;
  TextMetrics metrics_;
};

// Follows a size-class record ("cn", not followed by a double quote: the
// whole line becomes classLine) or an alignment record ("cc": its third
// byte, modulo 3). Throws ConversionError when that byte is not a digit.
void applyStateRecord(std::string_view line, TextState& state,
                      StepLabel& label);

// The width and spacing of the size class: entry k of the header tables,
// k being the class record's third byte, or words 1 and 3 of a "cn0" record
// that carries its own. Throws ConversionError when a value does not read
// or the class has no entry in a table.
TextMetrics selectMetrics(std::string_view classLine,
                          const ExchangeHeader& header);

// Rewrites line in place when it is a text item: date stamp, then, when it
// holds a glyph (○, ◯, □ or ■), marker removal, layout, click toggle and
// join. Other lines are left alone. Throws ConversionError when a number
// it needs does not read.
void rewriteTextItem(std::string& line, const ExchangeHeader& header,
                     const TextState& state, StepLabel& label,
                     TextWorkspace& workspace);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_TEXT_ITEM_H_
