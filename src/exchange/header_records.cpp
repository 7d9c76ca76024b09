#include "exchange/header_records.h"

#include "text/numbers.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

void appendFields(std::string_view line, std::vector<std::string>& table) {
  for (std::string_view field : splitOnBlank(line)) table.emplace_back(field);
}

}  // namespace

void readHeaderRecord(std::string_view line, ExchangeHeader& header,
                      StepLabel& label) {
  label.set(Step::kClickRecord);
  if (line.starts_with("hp1ch")) {
    // Only x matters: the tool works along the x axis.
    header.clickX = readReal(splitWords(line, 6)[1]);
  }
  label.set(Step::kWidthRecord);
  if (line.starts_with("hcw ")) appendFields(line, header.widthTable);
  label.set(Step::kSpacingRecord);
  if (line.starts_with("hcd")) appendFields(line, header.spacingTable);
}

}  // namespace formtext
