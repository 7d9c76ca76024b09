#include "explain/explain.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "exchange/line_reader.h"
#include "explain/click_summary.h"
#include "explain/forms.h"
#include "platform/platform.h"
#include "text/byte_classes.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

// A long item shows this many characters at its start, at its end and on
// each side of the hit; a shorter one shows all.
constexpr std::size_t kHead = 30;
constexpr std::size_t kTail = 10;
constexpr std::size_t kAround = 5;
constexpr std::size_t kShowAll = kHead + kTail + 2 * kAround + 10;
// Glyph rows a long item lists at most besides those, and the glyphs on
// each side of the click, which are always listed.
constexpr std::size_t kGlyphRows = 50;
// The explanation is handed on in pieces of about this size.
constexpr std::size_t kFlushAt = 1 << 20;

// A line as the explanation quotes it: whole, or for a long one its first
// and last characters around a note of how many were left out.
std::string quoted(std::string_view line, bool whole, const Messages& words) {
  constexpr std::size_t kFirst = 100, kLast = 30;
  if (whole || line.size() <= 2 * (kFirst + kLast)) return toUtf8(line);
  std::size_t p = 0, count = 0, firstEnd = 0;
  std::size_t lastStarts[kLast] = {};
  for (; p < line.size(); p += charLengthAt(line, p), ++count) {
    if (count == kFirst) firstEnd = p;
    lastStarts[count % kLast] = p;
  }
  if (count <= kFirst + kLast + 1) return toUtf8(line);
  const std::size_t lastBegin = lastStarts[(count - kLast) % kLast];
  return toUtf8(line.substr(0, firstEnd)) + " " +
         fill(words.leftOut, {std::to_string(count - kFirst - kLast)}).substr(2) + " " +
         toUtf8(line.substr(lastBegin));
}

double widthOf(const CharCell& cell, const TextMetrics& metrics) {
  return cell.bytes.size() >= 2 ? metrics.charWidth : metrics.charWidth / 2;
}

}  // namespace

Explainer::Explainer(ExplainOptions options, Sink sink)
    : options_(options), words_(messagesFor(options.language)), sink_(std::move(sink)) {}

void Explainer::say(std::string_view text) {
  out_.append(text);
  out_ += '\n';
  if (out_.size() >= kFlushAt) {
    sink_(out_);
    out_.clear();
  }
}

void Explainer::finish() {
  if (picture_.formsLeftOut > 0 && options_.picture) {
    say(fill(words_.svgMoreForms, {std::to_string(picture_.formsLeftOut)}));
  }
  if (!out_.empty()) sink_(out_);
  out_.clear();
}

std::string encodingWarning(const EncodingCheck& check, const Messages& words) {
  if (check.empty()) return std::string(words.warnEmpty);
  if (check.utf8Bom()) return std::string(words.warnBom);
  if (check.looksUtf16()) return std::string(words.warnUtf16);
  if (check.binary()) return std::string(words.warnBinary);
  if (check.looksUtf8()) return std::string(words.warnUtf8);
  if (check.crOnly()) return std::string(words.warnCrOnly);
  if (check.firstBadLine() != 0)
    return fill(words.warnBytes, {std::to_string(check.firstBadLine())});
  return {};
}

void Explainer::summary(const ClickSummary& summary) {
  out_ += summaryText(summary, options_.language);
  say("");
}

void Explainer::warn(const EncodingCheck& check) {
  const std::string warning = encodingWarning(check, words_);
  if (warning.empty()) return;
  say(warning);
  say("");
}

void Explainer::settingsElsewhere(const std::string& path, const Settings& settings) {
  say(fill(words_.settingsElsewhere, {path, settings.path}));
}

void Explainer::settingsUsed(const Settings& settings) {
  const std::string name(dateStyleInfo(settings.dateStyle).name);
  switch (settings.problem) {
    case Settings::Problem::kNone:
      break;
    case Settings::Problem::kUnreadable:
      say(fill(words_.settingsUnreadable, {settings.path}));
      break;
    case Settings::Problem::kTooLarge:
      say(fill(words_.settingsTooLarge, {settings.path}));
      break;
    case Settings::Problem::kUnknownStyle:
      say(fill(words_.settingsUnknownStyle,
               {settings.path, settings.utf8 ? settings.value : toUtf8(settings.value)}));
      break;
    case Settings::Problem::kWrongSection:
      say(fill(words_.settingsWrongSection, {settings.path}));
      break;
    case Settings::Problem::kUtf16:
      say(fill(words_.settingsUtf16, {settings.path}));
      break;
  }
  // Each line that means nothing to the tool, as its writer wrote it.
  for (const Settings::LineNote& line : settings.notes) {
    std::string_view what;
    switch (line.note) {
      case Settings::Note::kNoEquals:
        what = words_.noteNoEquals;
        break;
      case Settings::Note::kWideBrackets:
        what = words_.noteWideBrackets;
        break;
      case Settings::Note::kWideLetters:
        what = words_.noteWideLetters;
        break;
      case Settings::Note::kWideEquals:
        what = words_.noteWideEquals;
        break;
      case Settings::Note::kWideSpace:
        what = words_.noteWideSpace;
        break;
      case Settings::Note::kUnknownName:
        what = words_.noteUnknownName;
        break;
      case Settings::Note::kUnknownStyle:
        what = words_.noteUnknownStyle;
        break;
      case Settings::Note::kOutsideDate:
        what = words_.noteOutsideDate;
        break;
    }
    say(fill(words_.settingsLine, {settings.path, std::to_string(line.line),
                                   settings.utf8 ? line.text : toUtf8(line.text), what}));
  }
  if (!settings.hiddenExtension.empty())
    say(fill(words_.settingsHiddenExtension, {settings.hiddenExtension, settings.path}));
  // The style itself goes with the header, after the tables.
  if (settings.fromFile) {
    styleLine_ = fill(words_.dateStyle, {name, settings.path});
  } else if (settings.problem == Settings::Problem::kNone && settings.found) {
    styleLine_ = fill(words_.dateStyleNone, {name, settings.path});
  } else if (settings.problem == Settings::Problem::kNone && !settings.path.empty()) {
    styleLine_ = fill(words_.dateStyleDefault, {name, settings.path});
  } else {
    styleLine_ = fill(words_.dateStyleFallback, {name});
  }
}

void Explainer::headerLine(std::size_t number, std::string_view line) {
  headerNumber_ = number;
  headerLine_.assign(cp932Prefix(line, 200));
}

// The click record at the line pass one stopped at, whose word 1 did not
// read: what a failed run says of the click, and of its value.
std::optional<std::string> Explainer::failedClick(std::size_t stoppedAt) const {
  if (stoppedAt == 0 || headerNumber_ != stoppedAt || !headerLine_.starts_with("hp1ch"))
    return std::nullopt;
  return fill(words_.clickUnread,
              {std::to_string(stoppedAt), toUtf8(splitWords(headerLine_, 2)[1])});
}

void Explainer::headerRead(const ExchangeHeader& header, std::size_t stoppedAt) {
  if (header.clickRecord) picture_.clickX = header.clickX;
  // An earlier click record's value, and the one that did not read.
  const std::optional<std::string> unread = failedClick(stoppedAt);
  if (header.clickRecord) say(fill(words_.clickX, {formatNumber(header.clickX)}));
  if (unread) {
    say(*unread);
  } else if (!header.clickRecord) {
    say(stoppedAt == 0
            ? std::string(words_.clickNone)
            : fill(words_.notReadBefore,
                   {words_.clickX.substr(0, words_.clickX.find('{')), std::to_string(stoppedAt)}));
  }
  auto table = [this, stoppedAt](std::string_view name, const std::vector<std::string>& fields) {
    if (fields.empty() && stoppedAt != 0) {
      say(fill(words_.notReadBefore, {std::string(name) + " ", std::to_string(stoppedAt)}));
      return;
    }
    std::string text(name);
    if (fields.empty()) text += words_.none;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      text += " [" + std::to_string(k) + "] " + toUtf8(fields[k]);
    }
    say(text);
  };
  table(words_.widthTable, header.widthTable);
  table(words_.spacingTable, header.spacingTable);
  if (!styleLine_.empty()) say(styleLine_);
}

void Explainer::lineDone(std::size_t number, PaddedView padded, const TextState& state,
                         const ItemResult& result) {
  if (!result.textItem) return;
  const std::string_view line = padded.text();
  say("");
  const bool whole = options_.everyCharacter;
  say(fill(words_.line, {std::to_string(number), quoted(line, whole, words_)}));
  const LookAlikes found = lookAlikesOf(line);
  for (const auto& [kind, text] : found.each())
    say(fill(words_.note, {lookAlikeText(kind, text, words_)}));
  if (!result.form) {
    say(result.date.empty() ? words_.noFormNoDate : words_.noForm);
    if (!result.date.empty()) {
      std::string written;
      joinCells(LineMarks(padded), result.date, false, ClickHit{},
                [&written](std::string_view piece) { written.append(piece); });
      say(fill(words_.written, {quoted(written, whole, words_)}));
    }
    return;
  }
  const FormLayout& layout = result.layout;
  say(words_.form);
  say(fill(words_.metrics,
           {toUtf8(state.classLine), formatNumber(state.alignment),
            formatNumber(layout.metrics.charWidth), formatNumber(layout.metrics.charSpacing),
            alignmentWord(state.alignment, words_)}));
  const HeadWords words = headWords(line);
  say(fill(options_.detail ? words_.headDetail : words_.head,
           {formatNumber(layout.headX), toUtf8(words.one), toUtf8(words.three),
            formatNumber(state.alignment)}));
  say(fill(words_.click, {formatNumber(picture_.clickX.value_or(kDefaultClickX))}));
  // The text as it is laid out: dates in, markers out, before the flip; it
  // becomes the line as written once the hit glyph is flipped in it.
  std::size_t size = 0;  // first its size, so that it is held once
  joinCells(LineMarks(padded), result.date, true, ClickHit{},
            [&size](std::string_view piece) { size += piece.size(); });
  std::string edited;
  edited.reserve(size + 4);  // and the flip's bytes
  joinCells(LineMarks(padded), result.date, true, ClickHit{},
            [&edited](std::string_view piece) { edited.append(piece); });
  const std::size_t hitAt = explainForm(number, edited, result);
  // A click on the radio button that is selected already changes nothing.
  if (selectedAlready(line, result.hit)) say(words_.alreadySelected);
  if (result.hit.found()) edited.replace(hitAt, 2, result.hit.glyph->flipped);
  say(fill(words_.written, {quoted(edited, whole, words_)}));
}

std::size_t Explainer::explainForm(std::size_t number, std::string_view edited,
                                   const ItemResult& result) {
  const FormLayout& layout = result.layout;
  const std::size_t s = textStart(edited);
  auto walk = [&] { return CellWalk(edited, s, layout.metrics, layout.headX); };

  // First the whole item: its size, its end and its leftmost glyph.
  std::size_t total = 0;
  double end = 0;
  bool anyGlyph = false;
  std::optional<double> leftmost;  // the least left x of a glyph that is a number
  bool onEdge = false;             // the click on a glyph's left edge
  // The first glyph right of the click: with the hit, the ones a user
  // looks for.
  std::optional<std::size_t> rightOfClick;
  const double clickX = picture_.clickX.value_or(kDefaultClickX);
  {
    CellWalk cells = walk();
    for (CharCell cell; cells.next(cell); ++total) {
      end = cell.leftX + widthOf(cell, layout.metrics);
      if (glyphOf(cell.bytes) == nullptr) continue;
      anyGlyph = true;
      if (!rightOfClick && !(clickX > cell.leftX)) rightOfClick = total;
      if (!std::isnan(cell.leftX) && (!leftmost || cell.leftX < *leftmost)) leftmost = cell.leftX;
      onEdge |= clickX == cell.leftX;
    }
  }
  const ClickHit& hit = result.hit;
  const bool all = options_.everyCharacter || total <= kShowAll;
  // Glyph rows are listed before other characters are: the glyphs on each
  // side of the click always, and the others up to kGlyphRows.
  std::size_t glyphRows = 0;
  auto shown = [&](std::size_t i, bool glyph) {
    if (all || i < kHead || i + kTail >= total) return true;
    if (hit.found() && i + kAround >= hit.cell && i <= hit.cell + kAround) return true;
    if (!glyph) return false;
    return i == rightOfClick || glyphRows++ < kGlyphRows;
  };

  PictureRow row;
  row.line = number;
  row.total = total;
  const bool drawn = options_.picture && picture_.rows.size() < kPictureRows;
  say(words_.cells);
  CellWalk cells = walk();
  // A glyph's zone ends at the least left x of the glyphs after it (the
  // toggle visits the cells from the last), and the last one's is open to
  // the right. Where left x never falls along the text (finite metrics,
  // not negative), that is the next glyph's: a second walk runs ahead to
  // it, never back, so the whole item is walked twice at most. Else the
  // glyphs' left x are kept, to take the least from the end.
  const TextMetrics& metrics = layout.metrics;
  const bool rising = metricsRise(metrics);
  std::vector<double> leastAfter;  // where not rising: for each glyph, in order
  if (!rising) {
    leastAfter = zoneEnds(walk());
  }
  std::size_t glyphsSeen = 0;
  CellWalk ahead = walk();
  std::optional<std::pair<std::size_t, double>> nextGlyph;
  auto zoneEndOf = [&](std::size_t i) {
    if (!rising) return leastAfter[glyphsSeen++];
    while (!nextGlyph || nextGlyph->first <= i) {
      CharCell cell;
      if (!ahead.next(cell)) return std::numeric_limits<double>::infinity();
      const std::size_t j = ahead.index() - 1;
      if (j > i && glyphOf(cell.bytes) != nullptr) nextGlyph = {j, cell.leftX};
    }
    return nextGlyph->second;
  };
  std::size_t leftOut = 0;
  std::size_t hitAt = 0;
  for (CharCell cell; cells.next(cell);) {
    const std::size_t i = cells.index() - 1;
    const Glyph* glyph = glyphOf(cell.bytes);
    const double zoneEnd = glyph != nullptr ? zoneEndOf(i) : end;
    const bool open = zoneEnd == std::numeric_limits<double>::infinity();
    const bool unreached =
        glyph != nullptr && GlyphZone{i, glyph->bytes, cell.leftX, zoneEnd, glyph->flipped}.empty();
    if (hit.found() && i == hit.cell)
      hitAt = static_cast<std::size_t>(cell.bytes.data() - edited.data());
    if (!shown(i, glyph != nullptr)) {
      ++leftOut;
      continue;
    }
    if (leftOut > 0) {
      say(fill(words_.leftOut, {std::to_string(leftOut)}));
      leftOut = 0;
    }
    std::string text = std::to_string(i + 1);
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    text += "  ";
    text += cell.bytes == " " ? std::string(words_.blank) : toUtf8(cell.bytes);
    text += "  " + formatNumber(cell.leftX);
    if (glyph != nullptr) {
      text += "  " + std::string(words_.glyph) + "  " +
              (unreached ? std::string(words_.zoneNone)
               : open    ? fill(words_.zoneOpen, {formatNumber(cell.leftX)})
                         : fill(words_.zone, {formatNumber(cell.leftX), formatNumber(zoneEnd)}));
    }
    if (hit.found() && i == hit.cell) text += "  " + std::string(words_.hitMark);
    say(text);
    if (drawn) {
      row.cells.push_back({i, std::string(cell.bytes), cell.leftX, widthOf(cell, layout.metrics),
                           glyph != nullptr, zoneEnd});
    }
  }
  if (leftOut > 0) say(fill(words_.leftOut, {std::to_string(leftOut)}));

  if (hit.found()) {
    say(fill(words_.hit,
             {toUtf8(hit.glyph->bytes), formatNumber(hit.leftX),
              characterOrdinal(hit.cell + 1, options_.language), toUtf8(hit.glyph->flipped)}));
    row.hit = hit.cell;
    row.written = hit.glyph->flipped;
  } else {
    std::string reason;
    if (!picture_.clickX) {
      reason = words_.noClick;
    } else if (std::isnan(*picture_.clickX)) {
      reason = words_.nanClick;
    } else if (!anyGlyph) {
      reason = words_.noGlyph;
    } else if (!std::isfinite(layout.headX)) {
      const HeadWords head = headWords(edited);
      reason =
          fill(words_.headNotFinite, {formatNumber(layout.headX), toUtf8(cp932Prefix(head.one, 40)),
                                      toUtf8(cp932Prefix(head.three, 40))});
    } else if (!leftmost) {
      reason = words_.nanGlyphs;
    } else {
      reason = fill(onEdge ? words_.clickOnEdge : words_.clickLeft,
                    {formatNumber(*picture_.clickX), formatNumber(*leftmost)});
    }
    say(fill(words_.noHit, {reason}));
  }
  if (drawn) {
    picture_.rows.push_back(std::move(row));
  } else if (options_.picture) {
    ++picture_.formsLeftOut;
  }
  return hitAt;
}

void Explainer::failed(int pass, std::size_t number, Step step) {
  say("");
  // A click record that does not read stops the run before any line is
  // written.
  say(fill(pass == 1 ? words_.failedAtOnce : words_.failed,
           {std::to_string(pass), std::to_string(number), toUtf8(stepInfo(step).label),
            stepMeaning(step, options_.language)}));
  picture_.failure = fill(words_.svgFailed, {std::to_string(pass), std::to_string(number),
                                             toUtf8(stepInfo(step).label)});
  if (pass == 1 && step == Step::kClickRecord) {
    if (const std::optional<std::string> unread = failedClick(number)) say("  " + *unread);
  }
  if (step == Step::kHeadX) headFailedAt_ = number;
}

void Explainer::failedLine(std::string_view line) {
  if (const std::optional<FormProblem> problem = headWordProblem(line, headFailedAt_))
    say("  " + problemText(*problem, std::nullopt, options_.language));
}

void explainSource(ByteSource& source, std::size_t limit, const DateSource& today,
                   Explainer& explainer, DateStyle style) {
  // What the click does first, for the person who clicked.
  explainer.summary(summariseClick(source, limit, today, style));
  source.rewind();
  DiscardSink sink;
  exchangeSource(source, limit, today, sink, &explainer, style);
  // A text item whose word 1 or 3 did not read: which, and its value, from
  // the line read once more.
  if (const std::size_t at = explainer.headFailedAt(); at != 0) {
    source.rewind();
    LineReader lines(source, limit, std::size_t{1} << 20);
    std::string_view line;
    for (std::size_t n = 1; lines.next(line); ++n) {
      if (n != at) continue;
      explainer.failedLine(line);
      break;
    }
  }
  explainer.finish();
}

}  // namespace formtext
