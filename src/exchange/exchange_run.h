// The run of the tool: input bytes in, output bytes out, in two passes.
#ifndef FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
#define FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_

#include <string_view>

#include "exchange/output_sink.h"
#include "text/date_text.h"

namespace formtext {

// The host's exchange files, in the current directory.
inline constexpr const char* kInputFileName = "jwc_temp.txt";
inline constexpr const char* kOutputFileName = "r_temp.txt";

// The two passes over the input, with no files: pass one gathers the header
// records of every line, pass two rewrites each line and writes it with
// CR LF. When a step fails (a number that does not read, memory exhausted)
// the label of that step follows the lines written so far, with no line end,
// and the run stops. Always flushes out before returning.
void exchangeBytes(std::string_view input, const DateSource& today,
                   OutputSink& out);

// The whole tool: reads kInputFileName (missing or unreadable: no lines),
// writes kOutputFileName (cannot be opened: nothing is written) and returns
// the exit status, always 0. Prints nothing.
int runExchange();

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
