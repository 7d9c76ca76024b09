// The header records, which pass one reads from every line before pass two
// answers any (the click point "hp1ch", the width table "hcw", the
// spacing table "hcd"), and the query "hq" that pass two answers. A
// record's key is its first bytes; values are read by position, the key
// being word 0.
#ifndef FORMTEXT_EXCHANGE_HEADER_RECORDS_H_
#define FORMTEXT_EXCHANGE_HEADER_RECORDS_H_

#include "exchange/room.h"

#include <string_view>

#include "text/step.h"
#include "text/text_item.h"

namespace formtext {

// True for the keys of pass one: the lines that must be read whole there.
bool isHeaderRecord(std::string_view line);

// The first byte of every key of pass one: a line that begins otherwise
// matches no test there, and its only effect is the last label,
// "文字間隔を配列に回収".
inline constexpr char kHeaderKeyStart = 'h';

// The step that pass one leaves the label at, whatever the input: the
// spacing record test is its last line's last step.
inline constexpr Step kAfterPassOne = Step::kSpacingRecord;

// Pass one, on every line: "hp1ch" (word 1 becomes clickX; throws
// StepFailure when it does not read), "hcw " (fields appended to
// widthTable), "hcd" (fields appended to spacingTable), each test under its
// own label. Does not change the line.
void readHeaderRecord(std::string_view line, ExchangeHeader& header, StepLabel& label);

// The line as pass two writes it when it is no text item: "hq" answered
// with "hd", every other line as it is.
std::string_view answerQuery(std::string_view line);

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_HEADER_RECORDS_H_
