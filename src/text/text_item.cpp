#include "text/text_item.h"

#include "text/numbers.h"
#include "text/text_bytes.h"

namespace formtext {

void applyStateRecord(std::string_view line, TextState& state,
                      StepLabel& label) {
  if (line.starts_with("cn") && (line.size() == 2 || line[2] != '"')) {
    label.set(Step::kClassRecord);
    state.classLine.assign(line);
  } else if (line.starts_with("cc")) {
    // The remainder keeps the dividend's sign; a single byte reads as 0-9.
    state.alignment = readInt(line.substr(2, 1)) % 3;
  }
}

namespace {

double tableEntry(const std::vector<std::string>& table, std::int32_t k) {
  if (k < 0 || static_cast<std::size_t>(k) >= table.size())
    throw ConversionError(ConversionError::Kind::kOutOfRange);
  return readReal(table[static_cast<std::size_t>(k)]);
}

bool isGlyphSecondByte(char c) {
  return c == kRadioOff[1] || c == kRadioLarge[1] || c == kBoxOff[1] ||
         c == kBoxOn[1];
}

// True when the line holds ○, ◯, □ or ■ at a character boundary; "●" on its
// own does not make an item a form.
bool holdsGlyph(std::string_view line) {
  BoundaryCursor cursor(line, 0);
  for (std::size_t at = line.find('\x81'); at != std::string_view::npos;
       at = line.find('\x81', at + 1)) {
    if (at + 1 < line.size() && isGlyphSecondByte(line[at + 1]) &&
        cursor.isBoundary(at))
      return true;
  }
  return false;
}

// A line without an occurrence is not copied at all.
void replaceInPlace(std::string& line, std::string_view from,
                    std::string_view to, std::string& scratch) {
  if (replaceAllInto(line, from, to, scratch) != 0) line.swap(scratch);
}

void stampDates(std::string& line, TextWorkspace& workspace) {
  std::string date = makeDateText(workspace.today);
  date.insert(date.begin(), '[');
  date.push_back(']');
  replaceInPlace(line, "[]", date, workspace.scratch);
}

// Where the text after the first double quote starts; 0 without one.
std::size_t textStart(std::string_view line) {
  std::size_t quote = line.find('"');
  return quote == std::string_view::npos ? 0 : quote + 1;
}

}  // namespace

TextMetrics selectMetrics(std::string_view classLine,
                          const ExchangeHeader& header) {
  if (!classLine.starts_with("cn0")) {
    // One byte only: a record cn12 selects class 1.
    std::int32_t k = readInt(classLine.substr(2, 1));
    return {tableEntry(header.widthTable, k), tableEntry(header.spacingTable, k)};
  }
  WordSlots words = splitWords(classLine, 5);
  return {readReal(words[1]), readReal(words[3])};
}

const TextMetrics& TextWorkspace::metricsFor(std::string_view classLine,
                                             const ExchangeHeader& header) {
  // The header does not change in pass two and the class only with a class
  // record: read the numbers once per class, not once per item. A class
  // that fails is not kept; the run ends with it.
  if (!metricsKnown_ || metricsHeader_ != &header || metricsClass_ != classLine) {
    metricsKnown_ = false;
    metrics_ = selectMetrics(classLine, header);
    metricsClass_.assign(classLine);
    metricsHeader_ = &header;
    metricsKnown_ = true;
  }
  return metrics_;
}

void rewriteTextItem(std::string& line, const ExchangeHeader& header,
                     const TextState& state, StepLabel& label,
                     TextWorkspace& workspace) {
  label.set(Step::kTextItemSearch);
  ItemTrace& trace = workspace.trace;
  trace.textItem = line.starts_with("ch ") || line.starts_with("cv ");
  trace.form = false;
  if (!trace.textItem) return;

  label.set(Step::kBracketSearch);
  if (containsAtBoundary(line, "[]")) {
    label.set(Step::kGetDate);
    stampDates(line, workspace);
  }

  label.set(Step::kGlyphSearch);
  if (!holdsGlyph(line)) return;

  label.set(Step::kMetrics);
  const TextMetrics metrics = workspace.metricsFor(state.classLine, header);

  label.set(Step::kHeadX);
  // Only words 1 and 3 are read: the words after them need not be split.
  WordSlots words = splitWords(line, 4);
  double x0 = readReal(words[1]);
  double extent = readReal(words[3]);
  double head = x0 - (extent * state.alignment) / 2;

  // Every selected button loses its marker; the toggle selects the clicked
  // one again. Removed before the layout, so markers take no room.
  label.set(Step::kMarkerRemoval);
  replaceInPlace(line, kSelectedMarker, "", workspace.scratch);

  label.set(Step::kLayoutStart);
  std::size_t s = textStart(line);
  layoutCells(line, s, metrics.charWidth, metrics.charSpacing, head,
              workspace.cells, label);
  const Toggle toggle = toggleAtClick(workspace.cells, header.clickX, label);
  trace.form = true;
  trace.metrics = metrics;
  trace.headX = head;
  trace.toggle = toggle;
  line.resize(s);
  joinCells(workspace.cells, line, label);
}

}  // namespace formtext
