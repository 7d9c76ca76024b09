#include "exchange/line_answer.h"

namespace formtext {

void LineAnswerer::line(PaddedView line, OutputSink& out, ItemResult* result) {
  // A line's first byte tells whether it may be a record of pass two (a
  // state record or a text item, "c") or the query ("h"); any other line
  // is written as it is, after the text item search that finds none.
  const std::string_view text = line.text();
  if (text.empty() || (text[0] != kItemKeyStart && text[0] != kHeaderKeyStart)) {
    if (result != nullptr) *result = {};
    piece(text, true, out);
    return;
  }
  if (applyStateRecord(text, state, label)) context_.classChanged();
  if (rewriteTextItem(line, header_, state, label, context_, out, result)) {
    out.writeLineEnd();
  } else {
    out.writeLine(answerQuery(text));
  }
}

}  // namespace formtext
