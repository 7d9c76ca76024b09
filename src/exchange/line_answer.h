// Pass two's answer to its lines, one after the other: the state the
// records before a line set, and the label of the step under way.
#ifndef FORMTEXT_EXCHANGE_LINE_ANSWER_H_
#define FORMTEXT_EXCHANGE_LINE_ANSWER_H_

#include "exchange/room.h"

#include <string_view>

#include "exchange/header_records.h"
#include "exchange/step_label.h"
#include "text/output_sink.h"
#include "text/text_item.h"

namespace formtext {

class LineAnswerer {
 public:
  // label: the run's, which outlives the answerer.
  LineAnswerer(const ExchangeHeader& header, const DateSource& today, DateStyle style,
               StepLabel& label)
      : label(label), header_(header), context_(today, style) {}

  // One line, without its line end, in a PaddedView (a line in a reader's
  // window): its answer with CR LF to out; result, where given, tells what
  // the rewrite found. Throws StepFailure (or exhausted memory) where a
  // step fails.
  void line(PaddedView line, OutputSink& out, ItemResult* result = nullptr);
  // A line that no record changes, or a piece of one handed on in pieces:
  // written as it is, with CR LF after the last.
  void piece(std::string_view piece, bool last, OutputSink& out) {
    label.set(Step::kTextItemSearch);
    if (last) {
      out.writeLine(piece);
    } else {
      out.write(piece);
    }
  }

  TextState state;   // as the records before the next line set it
  StepLabel& label;  // the step under way, or the last one begun

 private:
  const ExchangeHeader& header_;
  ItemContext context_;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LINE_ANSWER_H_
