// Pass two of a long input on several threads: each batch of whole lines
// is cut into parts, a few per CPU, and the parts are answered at once,
// each by a LineAnswerer of its own, while the batch before is written and
// the next is read; the lines up to a batch's last header record go to one
// thread first. The answer is the same bytes as one thread's.
#ifndef FORMTEXT_PARALLEL_PARALLEL_STAGE_H_
#define FORMTEXT_PARALLEL_PARALLEL_STAGE_H_

#include "parallel/room.h"

#include <cstddef>
#include <memory>
#include <optional>

#include "exchange/exchange_run.h"
#include "parallel/worker_pool.h"

namespace formtext {

inline constexpr std::size_t kPartsPerCpu = 3;
inline constexpr std::size_t kMostParts = 24;

struct ParallelOptions {
  // Inputs of at least `from` bytes are answered in batches of about
  // `batch` bytes of whole lines.
  std::size_t from = std::size_t{8} << 20;
  std::size_t batch = std::size_t{2} << 20;
  // Each batch is cut into up to `parts` parts, answered at once; 0:
  // kPartsPerCpu per CPU the process may use, at most kMostParts, and one
  // where it may use only one. With one, the stage takes no input.
  std::size_t parts = 0;
  // A part that fails where one thread answering its batch does not is a
  // fault of the tool: strict, it throws std::logic_error (for the tests
  // and the fuzzer); else the batch is answered as one thread answers it.
  bool strict = false;
  // The pool's threads besides the calling one, which take the parts and
  // the reading of the next batch as each is free; 0: one fewer than the
  // CPUs the process may use, as the calling thread takes tasks too (on 8
  // CPUs, 7 and 8 threads measured alike).
  std::size_t threads = 0;
};

class ParallelStage : public PassTwoStage {
 public:
  explicit ParallelStage(ParallelOptions options = {}) : options_(options) {}
  std::size_t batchFor(std::size_t size) override;
  bool answer(BatchReader& reader, LineAnswerer& answerer, RunDate& date, OutputSink& out,
              ExchangeHeader* gathering) override;

 private:
  std::size_t cpus();
  std::size_t parts();

  ParallelOptions options_;
  std::optional<std::size_t> cpus_;  // found at the first long input
};

}  // namespace formtext

#endif  // FORMTEXT_PARALLEL_PARALLEL_STAGE_H_
