#include "text/date_text.h"

namespace formtext {

DateSource localClock() { return localDate; }

DateSource fixedDate(CivilDate date) {
  return [date](CivilDate& out) {
    out = date;
    return true;
  };
}

DateText makeDateText(const DateSource& today) {
  CivilDate date{};
  // A clock that cannot be read is a failed step, not a made-up date.
  if (!today(date)) throw StepFailure(StepFailure::Kind::kOutOfRange);
  DateText text;
  char* at = writeDecimal(date.year, text.bytes_);
  *at++ = '-';
  at = writeDecimal(date.month, at);
  *at++ = '-';
  at = writeDecimal(date.day, at);
  text.size_ = static_cast<std::size_t>(at - text.bytes_);
  return text;
}

}  // namespace formtext
