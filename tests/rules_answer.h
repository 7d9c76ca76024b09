// The tool's answer written out plainly from the rules, as a reference for
// the tests: both passes over stored lines, each step under its label, the
// dates and markers replaced at character boundaries, the text laid out in
// a table of cells and the toggle's scan from the last cell. Nothing of the
// tool's own run, reader, masks or walk is used; only its number readers,
// splitters and date, whose own tests hold them to the rules.
#ifndef FORMTEXT_TESTS_RULES_ANSWER_H_
#define FORMTEXT_TESTS_RULES_ANSWER_H_

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boundary_search.h"
#include "exchange/step_label.h"
#include "text/date_text.h"
#include "text/numbers.h"
#include "text/step_failure.h"
#include "text/text_bytes.h"

namespace formtext {

// The lines of input by the rules: LF ends a line, a CR before it goes
// with it, 0x1A ends the input, a last line without a line end counts.
inline std::vector<std::string_view> linesByTheRules(std::string_view input) {
  input = input.substr(0, input.find('\x1A'));
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    if (end < input.size() && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

inline std::string answerByTheRules(std::string_view input, const DateSource& today,
                                    DateStyle style = DateStyle::kIso) {
  const std::vector<std::string_view> lines = linesByTheRules(input);
  constexpr std::string_view kRadio = "\x81\x9B", kBigRadio = "\x81\xFC", kDot = "\x81\x9C",
                             kBoxOff = "\x81\xA0", kBoxOn = "\x81\xA1";
  constexpr std::string_view kMarker = "^o\x81\x9C", kSelected = "\x81\x9B^o\x81\x9C";
  std::string out;
  Step label = Step::kNone;
  double clickX = -100000;
  std::vector<std::string> widths, spacings;
  std::optional<std::string> date;  // one date for the whole answer
  try {
    // Pass one: the header records.
    for (const std::string_view line : lines) {
      label = Step::kClickRecord;
      if (line.starts_with("hp1ch")) clickX = readReal(splitWords(line, 6)[1]);
      label = Step::kWidthRecord;
      if (line.starts_with("hcw ")) {
        for (const std::string_view field : splitOnBlank(line)) widths.emplace_back(field);
      }
      label = Step::kSpacingRecord;
      if (line.starts_with("hcd")) {
        for (const std::string_view field : splitOnBlank(line)) spacings.emplace_back(field);
      }
    }
    // Pass two: each line in order.
    std::string classLine = "cn1";
    double alignment = 0;
    auto entry = [](const std::vector<std::string>& table, std::int32_t k) {
      if (k < 0 || static_cast<std::size_t>(k) >= table.size())
        throw StepFailure(StepFailure::Kind::kOutOfRange);
      return readReal(table[static_cast<std::size_t>(k)]);
    };
    for (const std::string_view original : lines) {
      std::string line(original);
      if (line.starts_with("cn") && (line.size() == 2 || line[2] != '"')) {
        label = Step::kClassRecord;
        classLine = line;
      } else if (line.starts_with("cc")) {
        alignment = readInt(std::string_view(line).substr(2, 1)) % 3;
      }
      label = Step::kTextItemSearch;
      if (line.starts_with("ch ") || line.starts_with("cv ")) {
        label = Step::kBracketSearch;
        if (containsAtBoundary(line, "[]")) {
          label = Step::kGetDate;
          if (!date) date = std::string(makeDateText(today, style).view());
          line = replaceAll(line, "[]", "[" + *date + "]");
        }
        label = Step::kGlyphSearch;
        if (containsAtBoundary(line, kRadio) || containsAtBoundary(line, kBigRadio) ||
            containsAtBoundary(line, kBoxOff) || containsAtBoundary(line, kBoxOn)) {
          label = Step::kMetrics;
          double width = 0, spacing = 0;
          if (!classLine.starts_with("cn0")) {
            const std::int32_t k = readInt(std::string_view(classLine).substr(2, 1));
            width = entry(widths, k);
            spacing = entry(spacings, k);
          } else {
            const WordSlots words = splitWords(classLine, 5);
            width = readReal(words[1]);
            spacing = readReal(words[3]);
          }
          label = Step::kHeadX;
          const WordSlots words = splitWords(line, 6);
          const double x0 = readReal(words[1]);
          const double extent = readReal(words[3]);
          const double head = x0 - (extent * alignment) / 2;
          label = Step::kMarkerRemoval;
          line = replaceAll(line, kMarker, "");
          label = Step::kLayoutStart;
          const std::size_t quote = line.find('"');
          const std::size_t s = quote == std::string::npos ? 0 : quote + 1;
          struct Cell {
            std::string bytes;
            double leftX;
          };
          std::vector<Cell> cells;
          for (std::size_t p = s, m = 0; p < line.size(); ++m) {
            const double leftX =
                (static_cast<double>(p - s) * width) / 2 + head + static_cast<double>(m) * spacing;
            const std::size_t n = isLeadByte(line[p]) && p + 1 < line.size() ? 2 : 1;
            cells.push_back({line.substr(p, n), leftX});
            p += n;
          }
          label = Step::kScanFromEnd;
          for (std::size_t i = cells.size(); i-- > 0;) {
            Cell& cell = cells[i];
            const bool radio =
                cell.bytes == kRadio || cell.bytes == kBigRadio || cell.bytes == kDot;
            if (!radio && cell.bytes != kBoxOff && cell.bytes != kBoxOn) continue;
            label = Step::kCompareClick;
            if (!(clickX > cell.leftX)) continue;
            cell.bytes = std::string(radio ? kSelected : cell.bytes == kBoxOff ? kBoxOn : kBoxOff);
            break;
          }
          label = Step::kJoinCells;
          std::string joined = line.substr(0, s);
          for (const Cell& cell : cells) joined += cell.bytes;
          line = joined;
        }
      }
      if (line == "hq") line = "hd";
      out += line;
      out += "\r\n";
    }
  } catch (const StepFailure&) {
    out += stepInfo(label).label;
  } catch (const std::bad_alloc&) {
    out += stepInfo(label).label;
  }
  return out;
}

}  // namespace formtext

#endif  // FORMTEXT_TESTS_RULES_ANSWER_H_
