// The two passes over bytes in memory, for the tests, the fuzzer and the
// benchmarks.
#ifndef FORMTEXT_TESTS_IN_MEMORY_H_
#define FORMTEXT_TESTS_IN_MEMORY_H_

#include <string_view>

#include "exchange/byte_source.h"
#include "exchange/exchange_run.h"
#include "fixed_date.h"
#include "text/date_text.h"

namespace formtext {

// exchangeSource on bytes in memory.
inline void exchangeBytes(std::string_view input, const DateSource& today, OutputSink& out,
                          RunObserver* observer = nullptr, DateStyle style = DateStyle::kIso) {
  MemorySource source(input);
  exchangeSource(source, input.size(), today, out, observer, style);
}

}  // namespace formtext

#endif  // FORMTEXT_TESTS_IN_MEMORY_H_
