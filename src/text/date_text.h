// Today's date as the text that fills an empty bracket pair.
#ifndef FORMTEXT_TEXT_DATE_TEXT_H_
#define FORMTEXT_TEXT_DATE_TEXT_H_

#include "text/room.h"

#include <functional>
#include <string_view>

#include "platform/platform.h"
#include "text/numbers.h"

namespace formtext {

// Where today's date comes from: the local clock in the tool, a fixed date
// in tests. Returns false when there is no date to be had.
using DateSource = std::function<bool(CivilDate&)>;

// The local clock.
DateSource localClock();

// A source that always gives date.
DateSource fixedDate(CivilDate date);

// Year "-" month "-" day without leading zeros, held in place (5 January
// 2027 gives 2027-1-5).
class DateText {
 public:
  // view() starts a buffer of kRoom bytes, all readable: a writer may copy
  // up to kRoom bytes from it in one fixed-size move.
  static constexpr std::size_t kRoom = 3 * kDecimalRoom + 2;
  std::string_view view() const { return {bytes_, size_}; }

 private:
  friend DateText makeDateText(const DateSource& today);
  char bytes_[kRoom] = {};
  std::size_t size_ = 0;
};

// Today's date from the source. Throws StepFailure when it has none.
DateText makeDateText(const DateSource& today);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_DATE_TEXT_H_
