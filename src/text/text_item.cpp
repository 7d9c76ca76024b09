#include "text/text_item.h"

#include <algorithm>

#include "text/byte_classes.h"
#include "text/char_scan.h"
#include "text/numbers.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

// Reads text as a number, or notes why not.
bool readsAs(std::string_view text, double& value) {
  try {
    value = readReal(text);
  } catch (const StepFailure&) {
    return false;
  }
  return true;
}

}  // namespace

// cn, cc -------------------------------------------------------------------

bool applyStateRecord(std::string_view line, TextState& state, StepLabel& label) {
  if (startsWithKey(line, "cn") && (line.size() == 2 || line[2] != '"')) {
    label.set(Step::kClassRecord);
    state.classLine.assign(line);
    return true;
  }
  if (startsWithKey(line, "cc")) {
    // The remainder keeps the dividend's sign; a single byte reads as 0-9.
    state.alignment = readInt(line.substr(2, 1)) % 3;
  }
  return false;
}

MetricsChoice chooseMetrics(std::string_view classLine, const ExchangeHeader& header) {
  using Kind = MetricsFailure::Kind;
  MetricsChoice choice;
  double* values[] = {&choice.metrics.charWidth, &choice.metrics.charSpacing};
  if (startsWithKey(classLine, "cn0")) {
    const WordSlots words = splitWords(classLine, 5);
    for (const std::size_t k : {std::size_t{1}, std::size_t{3}}) {
      if (!readsAs(words[k], *values[k / 2]))
        return {{}, MetricsFailure{Kind::kEntryUnread, "cn0", k, words[k]}};
    }
    return choice;
  }
  // One byte only: a record cn12 selects class 1.
  const char digit = classLine.size() > 2 ? classLine[2] : '\0';
  if (!isDigit(digit)) return {{}, MetricsFailure{Kind::kNoClass, {}, 0, classLine.substr(2, 1)}};
  const auto k = static_cast<std::size_t>(digit - '0');
  const std::vector<std::string>* tables[] = {&header.widthTable, &header.spacingTable};
  const std::string_view names[] = {"hcw", "hcd"};
  for (std::size_t t = 0; t < 2; ++t) {
    // The tables have only what the host wrote: no entry is a failed step.
    if (k >= tables[t]->size()) return {{}, MetricsFailure{Kind::kNoEntry, names[t], k, {}}};
    if (!readsAs((*tables[t])[k], *values[t]))
      return {{}, MetricsFailure{Kind::kEntryUnread, names[t], k, (*tables[t])[k]}};
  }
  return choice;
}

TextMetrics selectMetrics(std::string_view classLine, const ExchangeHeader& header) {
  const MetricsChoice choice = chooseMetrics(classLine, header);
  if (choice.failure) throw StepFailure(StepFailure::Kind::kInvalid);
  return choice.metrics;
}

std::string_view ItemContext::date(StepLabel& label) {
  if (!date_) {
    label.set(Step::kGetDate);
    date_ = makeDateText(today_, style_);
  }
  return date_->view();
}

const TextMetrics& ItemContext::metrics(const TextState& state, const ExchangeHeader& header) {
  // The header is fixed in pass two and the class changes only with a class
  // record: the numbers are read once per record, not once per item. A
  // class that fails is not kept; the run ends with it.
  if (!metrics_) metrics_ = selectMetrics(state.classLine, header);
  return *metrics_;
}

// Words 1 and 3 ------------------------------------------------------------

HeadWords headWords(std::string_view line) {
  const WordSlots words = splitWords(line, 4);
  return {words[1], words[3]};
}

double readHeadX(std::string_view line, double alignment) {
  const HeadWords words = headWords(line);
  const double x0 = readReal(words.one);
  const double extent = readReal(words.three);
  return x0 - (extent * alignment) / 2;
}

// ch, cv -------------------------------------------------------------------

bool rewriteTextItem(PaddedView padded, const ExchangeHeader& header, const TextState& state,
                     StepLabel& label, ItemContext& context, OutputSink& out, ItemResult* result) {
  label.set(Step::kTextItemSearch);
  const std::string_view line = padded.text();
  const bool textItem = isTextItem(line);
  if (result != nullptr) *result = {textItem, false, {}, {}, {}};
  if (!textItem) return false;
  if (!mayHoldDateOrForm(padded)) {
    // No "[]" and no form glyph at any byte, so none at a character start:
    // the item is written as it is, and its steps find nothing.
    label.set(Step::kGlyphSearch);
    out.write(line);
    return true;
  }
  const LineMarks marks(padded);
  const FirstMarks& first = marks.first();
  auto write = [&out](std::string_view bytes) { out.write(bytes); };
  label.set(Step::kBracketSearch);
  std::string_view date;
  if (first.date != std::string_view::npos) date = context.date(label);

  label.set(Step::kGlyphSearch);
  if (first.formGlyph == std::string_view::npos) {
    joinCells(marks, date, false, ClickHit{}, write);
    if (result != nullptr) result->date = date;
    return true;
  }

  label.set(Step::kMetrics);
  FormLayout layout;
  layout.metrics = context.metrics(state, header);

  label.set(Step::kHeadX);
  // The date stamp never changes what words 1 and 3 read as (a number ends
  // before "["), so the line as read serves.
  layout.headX = readHeadX(line, state.alignment);

  // From here nothing can fail: the markers come off and the cells are laid
  // out in the walk itself.
  layout.textStart = textStart(line);
  layout.dateLength = date.size();
  layout.dateCharacters = date.empty() ? 0 : context.dateCharacters();
  const ClickHit hit = toggleAtClick(marks, layout, header.clickX);
  joinCells(marks, date, true, hit, write);
  label.set(Step::kJoinCells);
  if (result != nullptr) *result = {true, true, layout, hit, date};
  return true;
}

}  // namespace formtext
