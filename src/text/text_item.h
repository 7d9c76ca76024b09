// The text item's rules in pass two: the state records ("cn", "cc") and the
// rewrite of a text item ("ch ", "cv "). Every step that can fail sets the
// step label first; a failure is a StepFailure (or exhausted memory).
#ifndef FORMTEXT_TEXT_TEXT_ITEM_H_
#define FORMTEXT_TEXT_TEXT_ITEM_H_

#include "text/room.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/char_cells.h"
#include "text/char_scan.h"
#include "text/date_text.h"
#include "text/output_sink.h"
#include "text/padded_view.h"
#include "text/step.h"
#include "text/text_bytes.h"

namespace formtext {

// The click x without a click record: left of any glyph, so none flips.
inline constexpr double kDefaultClickX = -100000;

// What pass one gathers from the header records, for every text item.
struct ExchangeHeader {
  double clickX = kDefaultClickX;
  bool clickRecord = false;  // a click record was read
  // Fields of the width and spacing records as text, key word at index 0,
  // so that size class k reads entry k. Read as numbers only when used.
  std::vector<std::string> widthTable;
  std::vector<std::string> spacingTable;
};

// What the size-class and alignment records before a text item set.
struct TextState {
  std::string classLine = "cn1";  // the whole last size-class record
  double alignment = 0;           // 0 start, 1 centre, 2 end of the extent
};

// The first byte of the keys of pass two's state records and text items.
inline constexpr char kItemKeyStart = 'c';

// True for a text item: "ch " or "cv ".
inline bool isTextItem(std::string_view line) {
  return startsWithKey(line, "ch ") || startsWithKey(line, "cv ");
}

// True for a line that pass two's records read whole: a text item or a
// state record ("cn", "cc"). Every other line is written as it is.
inline bool isItemOrStateRecord(std::string_view line) {
  return isTextItem(line) || startsWithKey(line, "cn") || startsWithKey(line, "cc");
}

// Pass two: a size-class record ("cn" not followed by '"': the line becomes
// classLine; true) or an alignment record ("cc": its third byte, modulo 3;
// StepFailure where it is no digit). False, with no effect, for the rest.
bool applyStateRecord(std::string_view line, TextState& state, StepLabel& label);

// Why the metrics of a class line could not be selected.
struct MetricsFailure {
  enum class Kind {
    kNoClass,      // the class record's third byte is no digit
    kNoEntry,      // a table has no entry for the class
    kEntryUnread,  // an entry, or a word of a "cn0" record, does not read
  };
  Kind kind = Kind::kNoClass;
  std::string_view table;  // "hcw" or "hcd" for an entry, "cn0" for its words
  std::size_t index = 0;   // the class, or the word of "cn0"
  std::string_view text;   // what did not read
};

// The metrics of a class line, or why there are none.
struct MetricsChoice {
  TextMetrics metrics;
  std::optional<MetricsFailure> failure;
};

// The width and spacing of the size class: entry k of the header tables (k
// the record's third byte), or words 1 and 3 of "cn0"; the width first. A
// failure's views point into classLine and header.
MetricsChoice chooseMetrics(std::string_view classLine, const ExchangeHeader& header);

// chooseMetrics' metrics; throws StepFailure where it has a failure.
TextMetrics selectMetrics(std::string_view classLine, const ExchangeHeader& header);

// What the rewrite of one line found, for the explanation.
struct ItemResult {
  bool textItem = false;  // the line began "ch " or "cv "
  bool form = false;      // it held ○, ◯, □ or ■, so it was laid out
  FormLayout layout;      // for a form
  ClickHit hit;           // for a form: the glyph flipped, if any
  std::string_view date;  // what fills each "[]", when the line held one
};

// What the rewrite keeps from item to item: the run's one date, made at the
// first "[]", and the metrics of the class in force.
class ItemContext {
 public:
  explicit ItemContext(DateSource today, DateStyle style = DateStyle::kIso)
      : today_(std::move(today)), style_(style) {}
  // Sets the label to the date's step when it makes the date; throws
  // StepFailure when the source has none (a later call tries again).
  std::string_view date(StepLabel& label);
  // The characters of the date, once date() gave it.
  std::size_t dateCharacters() const { return date_ ? date_->characters() : 0; }
  // The metrics of state's class, read once for each class record: call
  // classChanged after each.
  const TextMetrics& metrics(const TextState& state, const ExchangeHeader& header);
  void classChanged() { metrics_.reset(); }

 private:
  DateSource today_;
  DateStyle style_;
  std::optional<DateText> date_;
  std::optional<TextMetrics> metrics_;  // none before the first read, and after one that failed
};

// Where the text after the first double quote starts; 0 without one.
inline std::size_t textStart(std::string_view line) {
  const std::size_t quote = line.find('"');
  return quote == std::string_view::npos ? 0 : quote + 1;
}

// Words 1 and 3 of a line, the key being word 0: the x and the extent of
// a text item.
struct HeadWords {
  std::string_view one, three;
};
HeadWords headWords(std::string_view line);

// The head x of a form item, x0 - (extent * alignment) / 2 for words 1 and
// 3 read by readReal, in doubles in this order. Throws StepFailure where
// either does not read.
double readHeadX(std::string_view line, double alignment);

// Pass two, on every line: when it is a text item ("ch " or "cv "), writes
// it rewritten to out, without its line end: every "[]" gets today's date,
// and a form (one holding ○, ◯, □ or ■) loses its selection markers and has
// the glyph under the click flipped; true. Writes nothing for other lines,
// and false. All that can fail (the date, the metrics, the head x) comes
// before the first byte is written. result, where given, tells what it
// found. Its blocks are read where they lie, in the padding.
bool rewriteTextItem(PaddedView line, const ExchangeHeader& header, const TextState& state,
                     StepLabel& label, ItemContext& context, OutputSink& out,
                     ItemResult* result = nullptr);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_TEXT_ITEM_H_
