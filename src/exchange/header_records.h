// The header records: values gathered in pass one that hold for every text
// item of the file, wherever their records stand.
#ifndef FORMTEXT_EXCHANGE_HEADER_RECORDS_H_
#define FORMTEXT_EXCHANGE_HEADER_RECORDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "exchange/step_label.h"

namespace formtext {

// The click x of a run without a click record: left of any glyph the host
// draws.
inline constexpr double kNoClickX = -100000;

struct ExchangeHeader {
  // Click x in drawing units.
  double clickX = kNoClickX;
  // Fields of the width and spacing records as text, key word at index 0,
  // so that size class k reads entry k. Read as numbers only when used.
  std::vector<std::string> widthTable;
  std::vector<std::string> spacingTable;
};

// Runs the three header tests on one line, in order, each setting its label
// first: "hp1ch" (word 1 becomes clickX; throws ConversionError when it does
// not read), "hcw " (fields appended to widthTable), "hcd" (fields appended
// to spacingTable). Does not change the line.
void readHeaderRecord(std::string_view line, ExchangeHeader& header,
                      StepLabel& label);

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_HEADER_RECORDS_H_
