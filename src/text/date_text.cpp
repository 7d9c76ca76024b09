#include "text/date_text.h"

#include "text/numbers.h"

namespace formtext {

DateSource localClock() { return localDate; }

DateSource fixedDate(CivilDate date) {
  return [date](CivilDate& out) {
    out = date;
    return true;
  };
}

std::string makeDateText(const DateSource& today) {
  CivilDate date{};
  // A clock that cannot be read is a failed step, not a made-up date.
  if (!today(date)) throw ConversionError(ConversionError::Kind::kOutOfRange);
  std::string text = toDecimalText(date.year);
  text += '-';
  text += toDecimalText(date.month);
  text += '-';
  text += toDecimalText(date.day);
  return text;
}

}  // namespace formtext
