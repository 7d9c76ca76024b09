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

// True when the line holds ○, ◯, □ or ■ at a character boundary. "●" on its
// own does not make an item a form.
bool holdsGlyph(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); i += charLengthAt(line, i)) {
    if (line[i] != '\x81' || i + 1 == line.size()) continue;
    std::string_view c = line.substr(i, 2);
    if (c == kRadioOff || c == kRadioLarge || c == kBoxOff || c == kBoxOn)
      return true;
  }
  return false;
}

void replaceInPlace(std::string& line, std::string_view from,
                    std::string_view to, std::string& scratch) {
  if (replaceAllInto(line, from, to, scratch) != 0) line.swap(scratch);
}

void stampDates(std::string& line, StepLabel& label, TextWorkspace& workspace) {
  label.set(Step::kBracketSearch);
  if (!containsAtBoundary(line, "[]")) return;
  label.set(Step::kGetDate);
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

void rewriteTextItem(std::string& line, const ExchangeHeader& header,
                     const TextState& state, StepLabel& label,
                     TextWorkspace& workspace) {
  label.set(Step::kTextItemSearch);
  if (!line.starts_with("ch ") && !line.starts_with("cv ")) return;
  stampDates(line, label, workspace);

  label.set(Step::kGlyphSearch);
  if (!holdsGlyph(line)) return;

  label.set(Step::kMetrics);
  TextMetrics metrics = selectMetrics(state.classLine, header);

  label.set(Step::kHeadX);
  WordSlots words = splitWords(line, 6);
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
  toggleAtClick(workspace.cells, header.clickX, label);
  line.resize(s);
  joinCells(workspace.cells, line, label);
}

}  // namespace formtext
