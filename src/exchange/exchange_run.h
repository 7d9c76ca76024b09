// The run of the tool: input bytes in, output bytes out, in two passes.
#ifndef FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
#define FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_

#include <string>
#include <string_view>

#include "exchange/header_records.h"
#include "exchange/output_sink.h"
#include "exchange/step_label.h"
#include "text/date_text.h"
#include "text/text_item.h"

namespace formtext {

// The host's exchange files, in the current directory.
inline constexpr const char* kInputFileName = "jwc_temp.txt";
inline constexpr const char* kOutputFileName = "r_temp.txt";

// Sees a run from the inside, for tools that explain one; the tool itself
// runs without. Line numbers count from 1.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A line of pass two, as read and as written; the workspace holds what
  // its rewrite found (trace and cells).
  virtual void lineDone(std::size_t number, std::string_view input,
                        std::string_view output, const ExchangeHeader& header,
                        const TextState& state,
                        const TextWorkspace& workspace) = 0;
  // The run failed in pass 1 or 2 at line number, under label.
  virtual void failed(int pass, std::size_t number, const StepLabel& label) = 0;
};

// The two passes over the input, with no files: pass one gathers the header
// records of every line, pass two rewrites each line and writes it with
// CR LF. When a step fails (a number that does not read, memory exhausted)
// the label of that step follows the lines written so far, with no line end,
// and the run stops. Always flushes out before returning.
void exchangeBytes(std::string_view input, const DateSource& today,
                   OutputSink& out, RunObserver* observer = nullptr);

// The whole file at path, read in binary mode without sharing restrictions;
// empty when it is missing or cannot be read.
std::string readExchangeFile(const char* path);

// The whole tool: reads kInputFileName (missing or unreadable: no lines),
// writes kOutputFileName (cannot be opened: nothing is written) and returns
// the exit status, always 0. Prints nothing.
int runExchange();

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
