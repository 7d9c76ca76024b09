// The answer of pass two to its lines, one after the other: every step of
// every line, the state the records before it set, and the label of the
// step under way.
#ifndef FORMTEXT_EXCHANGE_LINE_ANSWER_H_
#define FORMTEXT_EXCHANGE_LINE_ANSWER_H_

#include "exchange/room.h"

#include <cstddef>
#include <string_view>

#include "exchange/header_records.h"
#include "exchange/line_splitter.h"
#include "exchange/step_label.h"
#include "text/always_inline.h"
#include "text/output_sink.h"
#include "text/text_item.h"

namespace formtext {

class LineAnswerer {
 public:
  // label: the run's, which outlives the answerer.
  LineAnswerer(const ExchangeHeader& header, RunDate& date, StepLabel& label)
      : label(label), header_(header), context_(date) {}

  // One line, without its line end, followed by at least 64 readable
  // bytes (a line in a reader's window): its answer with CR LF to out.
  // Throws StepFailure (or exhausted memory) where a step fails.
  void line(std::string_view line, OutputSink& out);
  // The same for a run that is watched: result tells what the rewrite
  // found.
  void line(std::string_view line, OutputSink& out, ItemResult& result) {
    answerRecords(line, out, &result);
  }
  // n empty lines.
  void emptyLines(std::size_t n, OutputSink& out) {
    label.set(Step::kTextItemSearch);
    out.writeEmptyLines(n);
  }
  // The complete lines of a reader's window, base[start, end), as line
  // would answer them: those no record changes, and the text items without
  // a candidate pair, are copied as their line ends are found (sweepLines),
  // with the label each leaves; a text item with one is answered here; each
  // other line goes to record(line), which answers it and returns false to
  // stop. Gives where the first line not answered starts.
  // Out of line: the loop keeps its values in registers.
  template <typename Record>
  FORMTEXT_NOINLINE std::size_t sweep(const char* base, std::size_t start, std::size_t end,
                                      OutputSink& out, Record&& record) {
    // Whether the line that did not pass is a text item (then one with a pair).
    bool textItem = false;
    return sweepLines(
        base, start, end,
        [this, &textItem](std::string_view line) {
          if (passesUnchanged(line)) {
            label.set(Step::kTextItemSearch);
            return true;
          }
          textItem = isTextItem(line);
          if (!textItem || mayHoldDateOrForm(PaddedView::promised(line))) return false;
          label.set(Step::kGlyphSearch);  // where a text item's steps end
          return true;
        },
        out,
        [&](std::string_view line) {
          if (!textItem) return record(line);
          candidateItem(line, out);
          return true;
        },
        [&](std::size_t n) { emptyLines(n, out); });
  }

  const ExchangeHeader& header() const { return header_; }

  TextState state;   // as the records before the next line set it
  StepLabel& label;  // the step under way, or the last one begun

 private:
  // line for a text item that holds a candidate pair.
  void candidateItem(std::string_view line, OutputSink& out) {
    label.set(Step::kTextItemSearch);
    rewriteCandidateItem(PaddedView::promised(line), header_, state, label, context_, out, nullptr);
    out.writeLineEnd();
  }
  // line for a line that a record may change.
  void answerRecords(std::string_view line, OutputSink& out, ItemResult* result) {
    applyStateRecord(line, state, label);
    if (rewriteTextItem(PaddedView::promised(line), header_, state, label, context_, out, result)) {
      out.writeLineEnd();
    } else {
      out.writeLine(answerQuery(line));
    }
  }

  const ExchangeHeader& header_;
  ItemContext context_;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LINE_ANSWER_H_
