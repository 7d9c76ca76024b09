// The run of the tool: input bytes in, output bytes out, in two passes.
#ifndef FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
#define FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_

#include "exchange/room.h"

#include <cstddef>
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

// The two passes over the source's first limit bytes: pass one gathers the
// header records of every line, pass two rewrites each line and writes it
// with CR LF. When a step fails (a number that does not read, memory
// exhausted) the label of that step follows the lines written so far, with
// no line end, and the run stops. Always flushes out before returning.
// Throws InputLost when the source cannot be read to the end or changed
// between the passes; any other exception is a fault of the tool.
// An observer sees the header, then every line in order.
// Every "[]" gets the date in style.
void exchangeSource(ByteSource& source, std::size_t limit, const DateSource& today, OutputSink& out,
                    RunObserver* observer = nullptr, DateStyle style = DateStyle::kIso);

// The whole tool: reads the settings beside the executable (settings.h),
// reads kInputFileName (missing or unreadable: no lines), writes
// kOutputFileName and returns the exit status, always 0. Prints nothing.
int runExchange();

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
