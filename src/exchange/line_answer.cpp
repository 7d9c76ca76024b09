#include "exchange/line_answer.h"

namespace formtext {

void LineAnswerer::answerRecords(std::string_view line, OutputSink& out, ItemResult& result) {
  applyStateRecord(line, state, label);
  if (rewriteTextItem(PaddedView::promised(line), header_, state, label, context_, out, result)) {
    out.writeLineEnd();
  } else {
    out.writeLine(answerQuery(line));
  }
}

}  // namespace formtext
