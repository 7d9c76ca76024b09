/*
 * Gathers the click, width and spacing records into an ExchangeHeader in pass one, and answers the
 * query line in pass two.
 */
#include "exchange/header_records.h"

#include "text/numbers.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

// The key is kept as field 0, and two blanks in a row give an empty field.
void appendFields(std::string_view line, std::vector<std::string>& table) {
  for (std::string_view field : splitOnBlank(line)) table.emplace_back(field);
}

}  // namespace

// hp1ch, hcw, hcd ----------------------------------------------------------

bool isHeaderRecord(std::string_view line) {
  return startsWithKey(line, "hp1ch") || startsWithKey(line, "hcw ") || startsWithKey(line, "hcd");
}

void readHeaderRecord(std::string_view line, ExchangeHeader& header, StepLabel& label) {
  label.set(Step::kClickRecord);
  if (startsWithKey(line, "hp1ch")) {
    // Only x matters: the tool works along the x axis.
    header.clickX = readReal(splitWords(line, 6)[1]);
    // Set only after the number has been read, so a failed read leaves it unchanged.
    header.clickRecord = true;
  }
  label.set(Step::kWidthRecord);
  // This key needs its blank while "hcd" does not: "hcdX 1" adds "hcdX" and "1".
  if (startsWithKey(line, "hcw ")) appendFields(line, header.widthTable);
  label.set(Step::kSpacingRecord);
  if (startsWithKey(line, "hcd")) appendFields(line, header.spacingTable);
}

// hq -----------------------------------------------------------------------

std::string_view answerQuery(std::string_view line) {
  return line == "hq" ? std::string_view("hd") : line;
}

}  // namespace formtext
