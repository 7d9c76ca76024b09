#include "exchange/line_answer.h"

namespace formtext {

// Out of line: the sweep's loop over the lines that pass stays small, and
// a record line's steps inline here.
void LineAnswerer::line(std::string_view line, OutputSink& out) {
  if (passesUnchanged(line)) {
    label.set(Step::kTextItemSearch);
    out.writeLineSpan(line);  // from the window, readable after it
    return;
  }
  answerRecords(line, out, nullptr);
}

}  // namespace formtext
