/*
 * Finds what may stop a form from working in an exchange file and puts the findings into words.
 * checkForms first lets the tool's own run go over the input to learn where it stops, then reads
 * the lines once for the header records and once more as text items, going on past each failure.
 * Both of these passes share one header and one step label, so the header pass has to come first.
 * marksOf reads a single line for dates, glyphs and look-alikes, and Checker collects the problems
 * in the report. formsText and problemText turn the finished report into text, reading each
 * problem's values by position.
 */
#include "explain/forms.h"

#include <cmath>
#include <limits>
#include <utility>

#include <algorithm>

#include "exchange/byte_source.h"
#include "exchange/exchange_run.h"
#include "exchange/header_records.h"
#include "exchange/line_answer.h"
#include "exchange/line_reader.h"
#include "exchange/run_observer.h"
#include "text/byte_classes.h"
#include "text/char_cells.h"
#include "text/glyphs.h"
#include "text/output_sink.h"
#include "text/padded_view.h"
#include "text/step_failure.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

// The zone end of a glyph with no glyph after it; formsText compares with it exactly to tell an
// open zone.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// What an input method offers in place of the characters of a form.
constexpr std::string_view kWideOpen = "\x81\x6D";             // ［
// These are CP932 characters of two bytes each, and kEmptyQuotes is two of them; the fixed offsets
// 2, 3 and 4 further down count on that.
constexpr std::string_view kWideClose = "\x81\x6E";            // ］
constexpr std::string_view kEmptyQuotes = "\x81\x75\x81\x76";  // 「」, "[]" typed with it on
constexpr std::string_view kWideCaret = "\x81\x4F";            // ＾
constexpr std::string_view kWideBlank = "\x81\x40";            // the full-width space
constexpr std::string_view kWideO = "\x82\x8F";                // ｏ
constexpr std::string_view kWideCapitalO = "\x82\x6E";         // Ｏ
constexpr std::string_view kHiraganaO = "\x82\xA8";            // お
constexpr std::string_view kKanjiZero = "\x81\x5A";            // 〇, offered for まる
constexpr std::string_view kKatakanaRo = "\x83\x8D";           // ロ
constexpr std::string_view kKanjiMouth = "\x8C\xFB";           // 口, offered for くち

// Hands every line of the source's first limit bytes to each(number,
// line), numbers from 1, as the tool's reader cuts them, with the padding
// its window keeps after each. Throws InputLost where the source ends
// early.
template <typename Each>
void forEachLineOf(ByteSource& source, std::size_t limit, Each&& each) {
  // Every call starts from the first byte, wherever an earlier pass left the source.
  source.rewind();
  LineReader lines(source, limit, std::size_t{1} << 20);
  std::size_t number = 0;
  for (std::string_view line; lines.next(line);) each(++number, PaddedView::promised(line));
  // Known only after the last line was cut, so each has by then seen the lines before the loss;
  // the exception leaves checkForms and takes the half-filled report with it.
  if (lines.endedEarly()) throw InputLost();
}

// False for an empty text, which ends a run over blanks at the end of the line.
bool isBlankAt(std::string_view text) {
  return text.starts_with(" ") || text.starts_with(kWideBlank);
}

// The bracket pair that rest begins with where it holds only blanks and is
// no "[]": ［］, ［ ］, [ ］, [ ]. One with words inside (［必須］) is a label,
// and no date field.
std::string_view emptyBrackets(std::string_view rest) {
  const bool wideOpen = rest.starts_with(kWideOpen);
  if (!wideOpen && !rest.starts_with("[")) return {};
  // Counts bytes, not characters: ［ takes two and [ takes one, and the loop adds two for a
  // full-width blank and one for a space.
  std::size_t at = wideOpen ? 2 : 1;
  while (isBlankAt(rest.substr(at))) at += rest[at] == ' ' ? 1 : 2;
  const std::string_view close = rest.substr(at);
  if (close.starts_with(kWideClose)) return rest.substr(0, at + 2);
  // With a narrow opening, at is still 1 when nothing lies between, and that is the real "[]",
  // which is not reported. "[ ]" gets at to 2 and gives its three bytes. Mixed pairs such as "［]"
  // count as well.
  if (close.starts_with("]") && (wideOpen || at > 1)) return rest.substr(0, at + 1);
  return {};
}

// The look-alike of a selection marker "^o" that rest begins with.
std::string_view markerLookAlike(std::string_view rest) {
  // The length given back covers caret and letter: 2 + 1 bytes for ＾o, 2 + 2 for ＾ｏ.
  if (rest.starts_with(kWideCaret)) {
    const std::string_view after = rest.substr(2);
    if (after.starts_with("o") || after.starts_with("O")) return rest.substr(0, 3);
    if (after.starts_with(kWideO) || after.starts_with(kHiraganaO)) return rest.substr(0, 4);
  }
  if (rest.starts_with("^")) {
    const std::string_view after = rest.substr(1);
    // A narrow ^O is taken for a look-alike only right before ●; elsewhere it is left as text. The
    // plain "^o" matches nothing here, as it is the marker itself.
    if (after.starts_with("O\x81\x9C")) return rest.substr(0, 2);  // ^O●
    if (after.starts_with(kWideO) || after.starts_with(kWideCapitalO) ||
        after.starts_with(kHiraganaO))
      return rest.substr(0, 3);
  }
  return {};
}

// Where a character of text at p stands as a glyph would: at the start of
// the item's text (start) or after a blank, and not the start of a word
// (〇〇株式会社, ロゴ, 口座).
bool standsAlone(std::string_view text, std::size_t p, std::size_t before, std::size_t start) {
  // before is the start of the previous character, handed in by the caller because a CP932 text
  // cannot be stepped backwards reliably: a trail byte may look like a character of its own.
  if (p != start && !isBlankAt(text.substr(before))) return false;
  // Needs a whole two-byte character at p, which the callers have matched already; substr would
  // throw if p + 2 lay past the end.
  const std::string_view look = text.substr(p, 2), next = text.substr(p + 2, 2);
  // In 〇〇株式会社 the first 〇 fails here, and the second fails above because no blank stands before
  // it.
  if (look == kKanjiZero) return next != kKanjiZero;
  // Katakana fill 83 40 to 83 96 in CP932; Greek letters follow under the same lead byte and do
  // not count.
  const bool katakana =
      next.size() == 2 && next[0] == '\x83' && static_cast<unsigned char>(next[1]) <= 0x96;
  // ロゴ and ロー are words and fail, while ロ before a blank, hiragana or kanji passes.
  if (look == kKatakanaRo) return !katakana && next != "\x81\x5B";  // ー
  // CP932 kanji start at lead byte 0x88, so 口座 fails, while 口 before a full-width blank (0x81) or
  // kana (0x82, 0x83) passes.
  return next.empty() || next[0] == ' ' || !isLeadByte(next[0]) ||
         static_cast<unsigned char>(next[0]) < 0x88;  // no kanji after 口
}

// What marksOf counts in one line. The glyph counts also decide whether a single 〇 or ロ is worth
// reporting.
struct Marks {
  std::size_t dates = 0;
  std::size_t dots = 0;    // ● at character starts
  std::size_t radios = 0;  // ○ and ◯
  std::size_t boxes = 0;   // □ and ■
  LookAlikes lookAlikes;
};

// What the line holds at its character starts: its "[]" wherever the tool
// fills them, the glyphs and look-alikes of its text.
Marks marksOf(std::string_view line) {
  Marks marks;
  LookAlikes& found = marks.lookAlikes;
  std::string_view radio, box;  // the first 〇 and ロ or 口 that stand alone
  std::size_t radiosAlone = 0, boxesAlone = 0;
  bool markedZero = false;  // 〇 before a selection marker
  const std::size_t start = textStart(line);
  // Steps by whole characters, since a trail byte can equal an ASCII one: "ー]" is 81 5B 5D, and a
  // search by bytes would find "[]" in its last two. before takes the old p before p moves on.
  for (std::size_t p = 0, before = 0; p < line.size(); before = p, p += charLengthAt(line, p)) {
    const std::string_view rest = line.substr(p);
    const std::string_view two = rest.substr(0, 2);
    if (rest.starts_with("[]")) ++marks.dates;
    if (two == "\x81\x9C") ++marks.dots;
    if (two == "\x81\x9B" || two == "\x81\xFC") ++marks.radios;
    if (two == "\x81\xA0" || two == "\x81\xA1") ++marks.boxes;
    const std::string_view brackets =
        rest.starts_with(kEmptyQuotes) ? kEmptyQuotes : emptyBrackets(rest);
    // Only the first look-alike of each kind is kept, as the example the message quotes.
    if (found.date.empty() && !brackets.empty()) found.date = toUtf8(brackets);
    const std::string_view marker = markerLookAlike(rest);
    if (found.marker.empty() && !marker.empty()) found.marker = toUtf8(marker);
    if (two == kKanjiZero) {
      // Stays true for the rest of the line: one 〇 with a marker behind it is enough to report,
      // whether it stands alone or not.
      markedZero |= rest.substr(2).starts_with("^o") || rest.substr(2).starts_with("^O");
      if (standsAlone(line, p, before, start) && radiosAlone++ == 0) radio = two;
      // standsAlone may have refused this 〇, so it is taken here; radio is thus never empty once
      // markedZero is set.
      if (markedZero && radio.empty()) radio = two;
    }
    // ロ and 口 share one count, so a line with one of each has two. The count goes up only for
    // those that stand alone, as && tests that first.
    if ((two == kKatakanaRo || two == kKanjiMouth) && standsAlone(line, p, before, start) &&
        boxesAlone++ == 0)
      box = two;
  }
  // One that stands alone is a look-alike beside the glyphs it copies, or
  // beside another of its kind.
  if (markedZero || radiosAlone >= 2 || (radiosAlone == 1 && marks.radios + marks.dots > 0))
    found.radio = toUtf8(radio);
  // "□ はい ロ いいえ" has one box and one ロ standing alone, so ロ is reported; with no □ or ■ in the
  // line, that single ロ would pass as text.
  if (boxesAlone >= 2 || (boxesAlone == 1 && marks.boxes > 0)) found.box = toUtf8(box);
  return marks;
}

// The stop of the tool's own run over the input, which writes nowhere.
class StopWatch : public RunObserver {
 public:
  // Gives nothing where the run reports no failure. checkForms reads on past failures and so
  // cannot tell by itself which one ends the real run.
  static std::optional<FormStop> of(ByteSource& source, std::size_t limit, const DateSource& today,
                                    DateStyle style) {
    StopWatch watch;
    DiscardSink sink;
    source.rewind();
    exchangeSource(source, limit, today, sink, &watch, style);
    return watch.stop_;
  }

  void headerRead(const ExchangeHeader&, std::size_t) override {}
  void lineDone(std::size_t, PaddedView, const TextState&, const ItemResult&) override {}
  void failed(int, std::size_t number, Step step) override { stop_ = FormStop{number, step}; }

 private:
  std::optional<FormStop> stop_;
};

// Adds to a report that it holds by reference, so the report must outlive it.
class Checker {
 public:
  explicit Checker(FormsReport& report) : report_(report) {}

  // Counts every problem but keeps only the first kShownProblems found. The order of values is
  // fixed for each kind, because problemText reads them by index. stops names the step at which
  // the problem ends a run; kNone means that it does not end one.
  void problem(std::size_t line, FormProblemKind kind, std::vector<std::string> values,
               Step stops = Step::kNone) {
    ++report_.problemCount;
    if (report_.problems.size() < kShownProblems)
      report_.problems.push_back({line, kind, std::move(values), stops});
  }

  // Why the metrics of the class line did not read, as the tool's own
  // choice of them says.
  void metricsFailed(std::size_t line, const TextState& state, const ExchangeHeader& header) {
    // The failure caught in checkForms does not carry its reason, so the choice is made once more
    // to get it. state must still hold the class line that was in force at the failed item.
    const std::optional<MetricsFailure> failure = chooseMetrics(state.classLine, header).failure;
    if (!failure) return;
    const std::string where = toUtf8(cp932Prefix(state.classLine, 40));
    const std::string index = std::to_string(failure->index);
    switch (failure->kind) {
      case MetricsFailure::Kind::kNoClass:
        problem(line, FormProblemKind::kClassUnread, {where}, Step::kMetrics);
        break;
      case MetricsFailure::Kind::kNoEntry: {
        // The last index the table has: four fields give "3". A table of one field or none gives
        // an empty text, by which problemText picks the wording for a missing table.
        const std::size_t size =
            failure->table == "hcw" ? header.widthTable.size() : header.spacingTable.size();
        problem(line, FormProblemKind::kNoTableEntry,
                {where, index, std::string(failure->table),
                 size <= 1 ? std::string() : std::to_string(size - 1)},
                Step::kMetrics);
        break;
      }
      case MetricsFailure::Kind::kEntryUnread:
        // A cn0 record's number by its line, a table's entry by its table.
        problem(line, FormProblemKind::kEntryUnread,
                {failure->table == "cn0" ? where : std::string(failure->table), index,
                 toUtf8(failure->text)},
                Step::kMetrics);
        break;
    }
  }

  // Adds nothing if both words read after all.
  void headFailed(std::size_t line, std::string_view text) {
    if (std::optional<FormProblem> found = headWordProblem(text, line)) {
      problem(line, found->kind, std::move(found->values), found->stops);
    }
  }

  FormsReport& report_;
};

// Metrics a form can be laid out with: finite, and characters that take
// room. A negative spacing is a problem only where it leaves a glyph that
// no click reaches, which the zones tell.
bool usable(const TextMetrics& metrics) {
  return std::isfinite(metrics.charWidth) && std::isfinite(metrics.charSpacing) &&
         metrics.charWidth > 0;
}

}  // namespace

// Tries word 1, then word 3, and gives the first that throws, so with both unreadable only word 1
// is named. number is just passed on into the problem.
std::optional<FormProblem> headWordProblem(std::string_view line, std::size_t number) {
  const HeadWords words = headWords(line);
  const std::pair<const char*, std::string_view> both[] = {{"1", words.one}, {"3", words.three}};
  for (const auto& [which, word] : both) {
    try {
      (void)readReal(word);
    } catch (const StepFailure&) {
      return FormProblem{number,
                         FormProblemKind::kWordUnread,
                         {which, toUtf8(cp932Prefix(word, 40))},
                         Step::kHeadX};
    }
  }
  return std::nullopt;
}

// The order is fixed: date, marker, radio, box. The views point into this object's strings, so it
// has to live as long as the list is used.
std::vector<std::pair<FormProblemKind, std::string_view>> LookAlikes::each() const {
  std::vector<std::pair<FormProblemKind, std::string_view>> found;
  const std::pair<FormProblemKind, const std::string*> all[] = {
      {FormProblemKind::kLookAlikeDate, &date},
      {FormProblemKind::kLookAlikeMarker, &marker},
      {FormProblemKind::kLookAlikeRadio, &radio},
      {FormProblemKind::kLookAlikeBox, &box}};
  for (const auto& [kind, text] : all) {
    if (!text->empty()) found.emplace_back(kind, *text);
  }
  return found;
}

LookAlikes lookAlikesOf(std::string_view line) { return marksOf(line).lookAlikes; }

FormsReport checkForms(std::string_view input, const DateSource& today, DateStyle style) {
  MemorySource source(input);
  return checkForms(source, input.size(), today, style);
}

FormsReport checkForms(ByteSource& input, std::size_t limit, const DateSource& today,
                       DateStyle style) {
  FormsReport report;
  // Kept for the end, where each stopping problem is compared with the line of this stop.
  report.stop = StopWatch::of(input, limit, today, style);
  Checker check(report);
  ExchangeHeader header;
  StepLabel label;
  // A record that fails is noted and the pass goes on, so records after it still reach header.
  forEachLineOf(input, limit, [&](std::size_t number, PaddedView padded) {
    const std::string_view line = padded.text();
    try {
      readHeaderRecord(line, header, label);
    } catch (const StepFailure&) {
      // Makes formsText leave out its line about the click, which the problem already covers.
      report.clickUnread = true;
      check.problem(number, FormProblemKind::kClickUnread,
                    {toUtf8(cp932Prefix(splitWords(line, 2)[1], 40))}, Step::kClickRecord);
    }
  });
  report.clickRecord = header.clickRecord;
  report.clickX = header.clickX;
  // Every line as pass two answers it, past the failures that stop it.
  label.set(kAfterPassOne);
  // Built only once header is filled. It shares label with this function, which is how the step
  // that failed is known after a throw.
  LineAnswerer answerer(header, today, style, label);
  // A reference, not a copy: it follows the class and alignment lines as they go by, so each item
  // sees those in force at its own line.
  const TextState& state = answerer.state;
  DiscardSink sink;
  forEachLineOf(input, limit, [&](std::size_t number, PaddedView padded) {
    const std::string_view line = padded.text();
    ItemResult result;
    bool failed = false;
    try {
      answerer.line(padded, sink, &result);
    } catch (const StepFailure&) {
      // result may be half filled after a throw, so its form is looked at only where failed is
      // false.
      failed = true;
    }
    // A failure outside a text item is told as an unread alignment, quoting the start of the line;
    // such a line makes no item.
    if (failed && !isTextItem(line)) {
      check.problem(number, FormProblemKind::kAlignmentUnread, {toUtf8(cp932Prefix(line, 3))},
                    label.step());
    }
    if (!isTextItem(line)) return;
    // Taken from the line as read, before dates are filled in, so it works for failed items too.
    const Marks marks = marksOf(line);
    const auto lookAlikes = marks.lookAlikes.each();
    for (const auto& [kind, found] : lookAlikes) check.problem(number, kind, {std::string(found)});
    if (failed) {
      // label still names the failing step, as no other line has been answered since.
      if (label.step() == Step::kMetrics) check.metricsFailed(number, state, header);
      if (label.step() == Step::kHeadX) check.headFailed(number, line);
    }
    // No glyph and no "[]": no form item, though its look-alikes are shown.
    const bool lookAlike = !lookAlikes.empty();
    // A lone ● is a bullet; several, with no other glyph, a group of
    // buttons that no click flips.
    const bool dotGroup = marks.dots >= 2;
    // A failed item counts even without a glyph or date seen, so that the report can show the line
    // its problem belongs to.
    const bool formItem = failed || result.form || marks.dates > 0 || dotGroup;
    if (!failed && !result.form && marks.dates == 0 && dotGroup)
      check.problem(number, FormProblemKind::kDotsOnly, {});
    // An item with look-alikes alone is shown while there is room, but counts neither in items nor
    // in itemsNotShown.
    if (!formItem) {
      if (lookAlike && report.shown.size() < kShownItems) {
        FormItem item;
        item.line = number;
        item.text.assign(cp932Prefix(line, kShownBytes));
        report.shown.push_back(std::move(item));
      }
      return;
    }
    ++report.items;
    report.dates += marks.dates;
    FormItem item;
    item.line = number;
    item.classLine = state.classLine;
    item.alignment = state.alignment;
    item.dates = marks.dates;
    // Only an item with a form that did not fail has a layout; for the others the metrics, cells
    // and glyphs are left unset, and formsText skips them.
    item.form = !failed && result.form;
    if (item.form) {
      const FormLayout& layout = result.layout;
      item.metrics = layout.metrics;
      item.headX = layout.headX;
      std::string laidOut;
      // Builds the text with dates in and markers out, and with an empty hit so that no glyph is
      // flipped. Cell numbers and left x belong to this text, not to the line as written.
      joinCells(LineMarks(padded), result.date, true, ClickHit{},
                [&laidOut](std::string_view piece) { laidOut.append(piece); });
      // Each call starts afresh at the first character: zoneEnds uses up one walk and the loop
      // below needs another.
      auto walk = [&] {
        return CellWalk(laidOut, textStart(laidOut), layout.metrics, layout.headX);
      };
      // One entry for each glyph, in text order, so its size is also the number of glyphs.
      const std::vector<double> ends = zoneEnds(walk());
      report.glyphs += ends.size();
      // Noted without leaving: the zones are still worked out with these metrics.
      if (!usable(layout.metrics)) {
        check.problem(
            number, FormProblemKind::kMetricsUnusable,
            {formatNumber(layout.metrics.charWidth), formatNumber(layout.metrics.charSpacing)});
      }
      // The cells and glyphs a report shows are the first few hundred; the
      // problems are of every glyph.
      const bool shown = report.shown.size() < kShownItems;
      std::size_t g = 0;
      CellWalk cells = walk();
      for (CharCell cell; cells.next(cell); ++item.cellCount) {
        const std::size_t i = cells.index() - 1;
        const Glyph* glyph = glyphOf(cell.bytes);
        // g moves on only at a glyph, which keeps it in step with ends; other characters get 0.
        const double zoneEnd = glyph != nullptr ? ends[g++] : 0;
        if (glyph != nullptr) {
          const GlyphZone zone{i, glyph->bytes, cell.leftX, zoneEnd, glyph->flipped};
          // A zone ends at the least left x of the glyphs after it. With a negative spacing a
          // glyph at 100 may have a later one at 90; its zone would end before it begins. The
          // character number is given from 1.
          if (zone.empty()) {
            check.problem(number, FormProblemKind::kEmptyZone,
                          {toUtf8(zone.bytes), std::to_string(zone.cell + 1),
                           formatNumber(zone.leftX), formatNumber(zone.zoneEnd)});
          }
          if (shown && item.glyphs.size() < kShownGlyphs) item.glyphs.push_back(zone);
        }
        if (shown && item.cells.size() < kShownCells) {
          // A one-byte character takes half the width: at a charWidth of 10, "a" is 5 wide and "あ"
          // is 10.
          const double width =
              cell.bytes.size() >= 2 ? layout.metrics.charWidth : layout.metrics.charWidth / 2;
          item.cells.push_back(
              {i, std::string(cell.bytes), cell.leftX, width, glyph != nullptr, zoneEnd});
        }
      }
      // The full number, though glyphs may hold fewer; formsText tells the difference.
      item.glyphCount = ends.size();
    }
    if (report.shown.size() < kShownItems) {
      item.text.assign(cp932Prefix(line, kShownBytes));
      report.shown.push_back(std::move(item));
    } else {
      ++report.itemsNotShown;
    }
  });
  std::stable_sort(report.problems.begin(), report.problems.end(),
                   [](const FormProblem& a, const FormProblem& b) { return a.line < b.line; });
  // Only the problems on the line where the real run ended are marked as stopping it there; other
  // stopping ones would come up later, once that one is mended.
  for (FormProblem& problem : report.problems) {
    if (problem.stops == Step::kNone) continue;
    problem.where =
        report.stop && report.stop->line == problem.line ? FormStops::kHere : FormStops::kLater;
  }
  return report;
}

// Takes only the four look-alike kinds; the default branch words any other kind as a box.
std::string lookAlikeText(FormProblemKind kind, std::string_view found, const Messages& words) {
  switch (kind) {
    case FormProblemKind::kLookAlikeDate:
      return fill(words.lookAlikeDate, {found});
    case FormProblemKind::kLookAlikeMarker:
      return fill(words.lookAlikeMarker, {found});
    case FormProblemKind::kLookAlikeRadio:
      return fill(words.lookAlikeRadio, {found});
    default:
      return fill(words.lookAlikeBox, {found});
  }
}

// Needs stop whenever the problem is marked kLater, since the text then names the line where the
// run does end.
std::string problemText(const FormProblem& problem, const std::optional<FormStop>& stop,
                        Language language) {
  const Messages& words = messagesFor(language);
  const std::vector<std::string>& v = problem.values;
  // A position the problem has no value for reads as empty, so kinds with fewer values need no
  // check of their own.
  auto at = [&v](std::size_t k) {
    return k < v.size() ? std::string_view(v[k]) : std::string_view();
  };
  // A table by what it holds, its record's key beside it.
  auto tableName = [&words](std::string_view key) {
    return key == "hcw" ? words.formsWidthTable : words.formsSpacingTable;
  };
  std::string text;
  switch (problem.kind) {
    case FormProblemKind::kClickUnread:
      text = fill(words.formsClickUnread, {at(0)});
      break;
    case FormProblemKind::kAlignmentUnread:
      text = fill(words.formsAlignmentUnread, {at(0)});
      break;
    case FormProblemKind::kNoTableEntry:
      // The fourth value is the table's last index, empty where there is no table to speak of.
      text = fill(at(3).empty() ? words.formsNoTable : words.formsNoEntry,
                  {at(0), at(1), tableName(at(2)), at(3)});
      break;
    case FormProblemKind::kEntryUnread:
      // The first value is a table's key for an entry of hcw or hcd, but the class line itself for
      // a cn0 record, which tells the two wordings apart.
      text = v.size() == 3 && (at(0) == "hcw" || at(0) == "hcd")
                 ? fill(words.formsEntryUnread, {tableName(at(0)), at(1), at(2)})
                 : fill(words.formsCn0Unread, {at(0), at(1), at(2)});
      break;
    case FormProblemKind::kClassUnread:
      text = fill(words.formsClassUnread, {at(0)});
      break;
    case FormProblemKind::kWordUnread:
      text =
          fill(words.formsWordUnread, {at(0) == "1" ? words.formsFirst : words.formsThird, at(1)});
      break;
    case FormProblemKind::kMetricsUnusable:
      text = fill(words.formsMetricsUnusable, {at(0), at(1)});
      break;
    case FormProblemKind::kEmptyZone:
      // The second value was written by checkForms as a number counted from 1, so it is parsed
      // back without adding one.
      text = fill(words.formsEmptyZone,
                  {at(0), characterOrdinal(std::stoul(v.at(1)), language), at(2), at(3)});
      break;
    case FormProblemKind::kLookAlikeDate:
    case FormProblemKind::kLookAlikeMarker:
    case FormProblemKind::kLookAlikeRadio:
    case FormProblemKind::kLookAlikeBox:
      text = lookAlikeText(problem.kind, at(0), words);
      break;
    case FormProblemKind::kDotsOnly:
      text = std::string(words.formsDotsOnly);
      break;
  }
  const std::string label = toUtf8(stepInfo(problem.stops).label);
  if (problem.where == FormStops::kHere) {
    // An unread click record ends the run before any line is written, hence a wording of its own.
    text +=
        fill(problem.stops == Step::kClickRecord ? words.formsStopsAll : words.formsStops, {label});
  } else if (problem.where == FormStops::kLater) {
    text += fill(words.formsStopsLater, {label, std::to_string(stop->line)});
  }
  return fill(words.formsProblemAt, {std::to_string(problem.line), text});
}

std::string formsText(const FormsReport& report, Language language) {
  const Messages& words = messagesFor(language);
  std::string out;
  auto say = [&out](std::string_view text) {
    out.append(text);
    out += '\n';
  };
  say(fill(words.formsSummary, {std::to_string(report.items), std::to_string(report.glyphs),
                                std::to_string(report.dates)}));
  if (report.problemCount == 0) {
    say(words.formsNoProblem);
  } else {
    // The total may exceed the list below, but the line named is that of the first problem kept,
    // which the sort has put in front.
    say(fill(words.formsProblems,
             {std::to_string(report.problemCount), std::to_string(report.problems.front().line)}));
    for (const FormProblem& problem : report.problems)
      say("  " + problemText(problem, report.stop, language));
    if (report.problemCount > report.problems.size())
      say(fill(words.formsMoreProblems,
               {std::to_string(report.problemCount - report.problems.size())}));
  }
  // An unread click record already stands among the problems above.
  if (!report.clickUnread) {
    say(report.clickRecord ? fill(words.formsClick, {formatNumber(report.clickX)})
                           : std::string(words.formsNoClick));
  }
  for (const FormItem& item : report.shown) {
    say("");
    say(fill(words.line, {std::to_string(item.line), toUtf8(item.text)}));
    if (item.dates > 0) say(fill(words.formsDates, {std::to_string(item.dates)}));
    // Failed items, items with dates only and look-alikes have no layout to tell of, so their line
    // and dates are all that is said.
    if (!item.form) continue;
    say(fill(words.metrics,
             {toUtf8(cp932Prefix(item.classLine, 40)), formatNumber(item.alignment),
              formatNumber(item.metrics.charWidth), formatNumber(item.metrics.charSpacing),
              alignmentWord(item.alignment, words)}));
    say(fill(words.head, {formatNumber(item.headX)}));
    for (const GlyphZone& zone : item.glyphs) {
      const std::string which =
          fill(words.formsWhich, {toUtf8(zone.bytes), characterOrdinal(zone.cell + 1, language),
                                  formatNumber(zone.leftX)});
      // Tested before the open end, so that a glyph no click reaches is not told as open to the
      // right.
      if (zone.empty()) {
        say(fill(words.formsGlyphUnreached, {which}));
      } else if (zone.zoneEnd == kInfinity) {
        say(fill(words.formsGlyphOpen, {which, formatNumber(zone.leftX), toUtf8(zone.writes)}));
      } else {
        say(fill(words.formsGlyph, {which, formatNumber(zone.leftX), formatNumber(zone.zoneEnd),
                                    toUtf8(zone.writes)}));
      }
    }
    if (item.glyphCount > item.glyphs.size())
      say(fill(words.formsMoreGlyphs, {std::to_string(item.glyphCount - item.glyphs.size())}));
  }
  if (report.itemsNotShown > 0) {
    say("");
    say(fill(words.formsMoreItems, {std::to_string(report.itemsNotShown)}));
  }
  return out;
}

}  // namespace formtext
