// Today's date as the text that fills an empty bracket pair.
#ifndef FORMTEXT_TEXT_DATE_TEXT_H_
#define FORMTEXT_TEXT_DATE_TEXT_H_

#include <functional>
#include <string>

#include "platform/platform.h"

namespace formtext {

// Where today's date comes from: the local clock in the tool, a fixed date
// in tests. Returns false when there is no date to be had.
using DateSource = std::function<bool(CivilDate&)>;

// The local clock.
DateSource localClock();

// A source that always gives date.
DateSource fixedDate(CivilDate date);

// Year "-" month "-" day without leading zeros (5 January 2027 gives
// 2027-1-5). Throws ConversionError when the source has no date.
std::string makeDateText(const DateSource& today);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_DATE_TEXT_H_
