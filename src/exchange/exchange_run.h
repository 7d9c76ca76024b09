// The run of the tool: input bytes in, output bytes out, in two passes.
#ifndef FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
#define FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_

#include "exchange/room.h"

#include <cstddef>
#include <string_view>

#include "exchange/line_reader.h"
#include "exchange/output_sink.h"
#include "exchange/run_observer.h"
#include "text/date_text.h"

namespace formtext {

// The host's exchange files, in the current directory.
inline constexpr const char* kInputFileName = "jwc_temp.txt";
inline constexpr const char* kOutputFileName = "r_temp.txt";

// How pass two may split a long input over the processor's cores. Inputs
// of at least `from` bytes are answered in batches of about `batch` bytes
// of whole lines, each split over up to `workers` workers (0: one per
// hardware thread, at most 8), the parts written in order. The answer is
// the same bytes as one worker's, whatever the split: where any part meets
// a failure, or writes more than its room, the batch is answered again by
// one worker, which then reports it as ever.
struct Parallelism {
  std::size_t from = std::size_t{8} << 20;
  std::size_t batch = std::size_t{2} << 20;
  std::size_t workers = 0;
  // A text item's line this long is written in pieces on the workers, in
  // any input without an observer.
  std::size_t longLine = std::size_t{512} << 10;
  std::size_t piece = std::size_t{128} << 10;  // a multiple of 64
};

// The two passes over the source's first limit bytes: pass one gathers the
// header records of every line, pass two rewrites each line and writes it
// with CR LF. When a step fails (a number that does not read, memory
// exhausted) the label of that step follows the lines written so far, with
// no line end, and the run stops. Always flushes out before returning.
// Throws InputLost when the source cannot be read to the end or changed
// between the passes; any other exception is a fault of the tool.
// An observer sees every line in order, so a run with one has one worker.
void exchangeSource(ByteSource& source, std::size_t limit, const DateSource& today, OutputSink& out,
                    RunObserver* observer = nullptr, const Parallelism& parallelism = {});

// exchangeSource on bytes in memory.
void exchangeBytes(std::string_view input, const DateSource& today, OutputSink& out,
                   RunObserver* observer = nullptr, const Parallelism& parallelism = {});

// The whole tool: reads kInputFileName (missing or unreadable: no lines),
// writes kOutputFileName and returns the exit status, always 0. Prints
// nothing.
int runExchange();

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_EXCHANGE_RUN_H_
