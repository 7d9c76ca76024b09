#include "exchange/line_answer.h"

#include "exchange/line_splitter.h"

namespace formtext {

void LineAnswerer::lines(std::string_view lines, OutputSink& out) {
  forEachLine(
      lines, [&](std::string_view one) { line(one, out); },
      [&](std::size_t n) { emptyLines(n, out); });
}

bool answerLinesGathering(std::string_view lines, ExchangeHeader& header, bool read,
                          LineAnswerer& answerer, OutputSink& out) {
  bool whole = true;
  forEachLine(
      lines,
      [&](std::string_view line) {
        if (whole) whole = answerGathering(line, header, read, answerer, out);
      },
      [&](std::size_t n) {
        if (whole) answerer.emptyLines(n, out);
      });
  return whole;
}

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

void StateChange::applyTo(TextState& state) const {
  if (classRecords > 0) {
    state.classLine.assign(classLine);
    state.classRecords += classRecords;
  }
  if (alignment >= 0) state.alignment = alignment;
}

StateChange stateChangeOf(std::span<const std::string_view> stateLines) {
  StateChange change;
  StepLabel scratch;
  TextState state;
  state.alignment = -1;  // none of the three a record can give
  std::string_view lastClass;
  for (const std::string_view line : stateLines) {
    const std::uint64_t before = state.classRecords;
    applyStateRecord(line, state, scratch);
    if (state.classRecords != before) lastClass = line;
  }
  change.classLine = lastClass;
  change.classRecords = state.classRecords;
  change.alignment = static_cast<int>(state.alignment);
  return change;
}

BatchRecords recordsOf(std::string_view lines, bool headers) {
  BatchRecords records;
  // Only a line with a state record's key changes the state, and only a
  // line that begins with h can be a header record: the others go by
  // masks and a look at their first bytes.
  takeLinesBeginning(
      lines, kItemKeyStart, kHeaderKeyStart,
      [headers](const char* p) { return *p == kHeaderKeyStart ? headers : hasStateKey(p); },
      [&](std::string_view line) {
        if (line[0] != kHeaderKeyStart) {
          records.stateLines.push_back(line);
        } else if (isHeaderRecord(line)) {
          const std::size_t lf =
              lines.find('\n', static_cast<std::size_t>(line.data() - lines.data()) + line.size());
          records.headersEnd = lf == std::string_view::npos ? lines.size() : lf + 1;
        }
        return false;
      });
  return records;
}

}  // namespace formtext
