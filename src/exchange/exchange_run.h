// The run of the tool: input bytes in, output bytes out, in two passes.
#ifndef FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
#define FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_

#include "exchange/room.h"

#include <cstddef>
#include <functional>
#include <string_view>

#include "exchange/byte_source.h"
#include "exchange/line_answer.h"
#include "exchange/run_observer.h"
#include "text/date_text.h"
#include "text/output_sink.h"

namespace formtext {

// The host's exchange files, in the current directory.
inline constexpr const char* kInputFileName = "jwc_temp.txt";
inline constexpr const char* kOutputFileName = "r_temp.txt";

// The two passes over the source's first limit bytes: pass one reads the
// header records, pass two answers each line with CR LF, every "[]" dated
// in style; where a step fails, its label follows the lines written so far.
// Flushes out at the end. Throws InputLost where the source cannot be read
// to the end or changes between the passes, AnswerTooLarge where out cannot
// hold the answer. An observer sees the header, then every line in order.
void exchangeSource(ByteSource& source, std::size_t limit, const DateSource& today, OutputSink& out,
                    RunObserver* observer = nullptr, DateStyle style = DateStyle::kIso);

// The whole tool: reads the settings beside the executable (settings.h),
// reads kInputFileName (missing or unreadable: no lines), writes
// kOutputFileName and returns the exit status, always 0. Prints nothing.
int runExchange();

// The answer that write(source, size, out) makes of kInputFileName, written
// to kOutputFileName as runExchange writes its own: whole, or empty where
// the input changes or cannot be read (InputLost) or the answer does not
// fit (AnswerTooLarge). Returns 0.
int answerWith(const std::function<void(ByteSource&, std::size_t, OutputSink&)>& write);

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
