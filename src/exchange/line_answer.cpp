#include "exchange/line_answer.h"

namespace formtext {

void LineAnswerer::line(PaddedView line, OutputSink& out, ItemResult* result) {
  applyStateRecord(line.text(), state, label);
  if (rewriteTextItem(line, header_, state, label, context_, out, result)) {
    out.writeLineEnd();
  } else {
    out.writeLine(answerQuery(line.text()));
  }
}

}  // namespace formtext
