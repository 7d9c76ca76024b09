#include "exchange/line_answer.h"

namespace formtext {

void LineAnswerer::answer(std::string_view line, OutputSink& out, ItemResult& result) {
  applyStateRecord(line, state, label);
  rewriteTextItem(PaddedView(line, line.size() + kLinePadding), header_, state, label, context_,
                  out, result);
  if (result.textItem) {
    out.writeLineEnd();
  } else {
    out.writeLine(answerQuery(line));
  }
}

}  // namespace formtext
