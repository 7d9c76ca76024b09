// A clock fixed to one date, for the tests, the fuzzer and the benchmarks.
#ifndef FORMTEXT_TESTS_FIXED_DATE_H_
#define FORMTEXT_TESTS_FIXED_DATE_H_

#include "text/date_text.h"

namespace formtext {

// A source that always gives date.
inline DateSource fixedDate(CivilDate date) {
  return [date](CivilDate& out) {
    out = date;
    return true;
  };
}

}  // namespace formtext

#endif  // FORMTEXT_TESTS_FIXED_DATE_H_
