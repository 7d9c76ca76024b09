#include "parallel/parallel_stage.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "exchange/line_splitter.h"
#include "platform/platform.h"
#include "text/step_failure.h"

namespace formtext {

namespace {

// Where lines is cut into up to `parts` parts of near equal size at line
// ends; fewer than two where one thread had better answer it.
std::vector<std::size_t> cutBatch(std::string_view lines, std::size_t parts) {
  // Lines this short (runs of blank lines) cost less than the split: one
  // thread answers them faster.
  constexpr std::size_t kSample = 64 << 10;
  if (countLineEnds(lines, kSample) * 16 > std::min(lines.size(), kSample)) return {0};
  std::vector<std::size_t> cuts{0};
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t from = std::max(cuts.back(), lines.size() * k / parts);
    const std::size_t at = lines.find('\n', from);
    if (at == std::string_view::npos || at + 1 >= lines.size()) break;
    if (at + 1 > cuts.back()) cuts.push_back(at + 1);
  }
  cuts.push_back(lines.size());
  return cuts;
}

// One part of a batch and what its worker made of it.
struct Part {
  std::string_view lines;
  StateChange change;  // of its state records alone
  TextState state;     // from its first line on; after the last, at the end
  StepLabel label;     // after the last line
  std::unique_ptr<BoundedSink> sink;
  std::string_view answer;  // in the sink's buffer
  // Why it has no answer: a step failed, or the answer outgrew its room.
  bool failed = false;
  bool full = false;
  bool readHeader = false;  // an answer of its lines read the header
};

// A part's state records, from those of its batch, or failed where one
// does not read.
void scanPart(Part& part, std::span<const std::string_view> stateLines) {
  try {
    part.change = stateChangeOf(stateLines);
  } catch (const StepFailure&) {
    part.failed = true;
  }
}

// A part's answer into its room. The failures a step can meet end the
// part; anything else is a fault and goes on up.
void answerPart(Part& part, const ExchangeHeader& header, RunDate& date) {
  try {
    LineAnswerer answerer(header, date, part.label);
    answerer.state = part.state;
    answerer.lines(part.lines, *part.sink);
    part.state = answerer.state;
    part.readHeader = answerer.readHeader();
    part.answer = part.sink->finish();
  } catch (const BoundedSink::Full&) {
    part.full = true;
  } catch (const StepFailure&) {
    part.failed = true;
  } catch (const std::bad_alloc&) {
    part.failed = true;
  } catch (const std::length_error&) {
    part.failed = true;
  }
}

// The parts' rooms, used again from batch to batch: a fresh room costs a
// page fault for every page it fills.
class Rooms {
 public:
  // A room for an answer of lines: their bytes and their dates; more than
  // that is rare.
  std::unique_ptr<BoundedSink> take(std::string_view lines) {
    const std::size_t room = lines.size() + lines.size() / 4 + 256;
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
      if ((*it)->capacity() >= room) {
        std::unique_ptr<BoundedSink> sink = std::move(*it);
        spare_.erase(it);
        return sink;
      }
    }
    return std::make_unique<BoundedSink>(room);
  }
  // Keeps at most two batches' worth: a room too small for every later
  // part would otherwise stay for nothing.
  void give(std::unique_ptr<BoundedSink> sink, std::size_t keep) {
    if (!sink) return;
    sink->clear();
    if (spare_.size() >= keep) spare_.erase(spare_.begin());  // the oldest
    spare_.push_back(std::move(sink));
  }

 private:
  std::vector<std::unique_ptr<BoundedSink>> spare_;
};

// Answered parts not yet written: they go out while the next batch is
// answered.
struct Pending {
  std::vector<Part> parts;
  void writeTo(OutputSink& out, Rooms& rooms) {
    for (Part& part : parts) {
      out.writeBlock(part.answer);
      rooms.give(std::move(part.sink), 2 * parts.size());
    }
    parts.clear();
  }
};

}  // namespace

std::size_t ParallelStage::cpus() {
  if (!cpus_) cpus_ = usableCpuCount();
  return *cpus_;
}

std::size_t ParallelStage::parts() {
  // Three parts a CPU: a round ends with its slowest part, and the task
  // that reads and the one that writes share the CPUs with the parts;
  // smaller parts even that out (all glyphs at 4 CPUs: 93 ms with 4
  // parts, 80 with 8, 74 with 12).
  if (options_.parts != 0) return options_.parts;
  return cpus() < 2 ? 1 : std::min<std::size_t>(kPartsPerCpu * cpus(), kMostParts);
}

std::size_t ParallelStage::batchFor(std::size_t size) {
  if (size < options_.from || parts() < 2) return 0;
  return options_.batch;
}

namespace {

// A batch cut into parts, each with its state change: fewer than two parts
// where one thread answers it; scanFailed where a state record does not
// read, so that one thread answers it and meets that failure in order.
// In a run that gathers the header, the lines up to a batch's last header
// record (mostly the first few of the input) are answered by one thread
// first, in order, as the header changes there: `alone` holds them, and
// the parts the rest.
struct Plan {
  std::string_view alone;
  std::vector<Part> parts;
  bool scanFailed = false;
};

Plan planBatch(std::string_view batch, std::size_t parts, bool gathering) {
  Plan plan;
  // One pass finds the header records and the state records.
  const BatchRecords records = recordsOf(batch, gathering);
  plan.alone = batch.substr(0, records.headersEnd);
  const std::string_view rest = batch.substr(records.headersEnd);
  const std::vector<std::size_t> cuts = cutBatch(rest, parts);
  if (cuts.size() < 3) return plan;
  plan.parts.resize(cuts.size() - 1);
  // The state lines of the alone lines are theirs to meet.
  std::span<const std::string_view> stateLines(records.stateLines);
  while (!stateLines.empty() && stateLines.front().data() < rest.data())
    stateLines = stateLines.subspan(1);
  std::size_t taken = 0;  // the state lines of the parts before
  for (std::size_t k = 0; k < plan.parts.size(); ++k) {
    Part& part = plan.parts[k];
    part.lines = rest.substr(cuts[k], cuts[k + 1] - cuts[k]);
    const char* end = part.lines.data() + part.lines.size();
    std::size_t count = 0;
    while (taken + count < stateLines.size() && stateLines[taken + count].data() < end) ++count;
    scanPart(part, stateLines.subspan(taken, count));
    taken += count;
    if (part.failed) {
      plan.parts.clear();
      plan.alone = {};
      plan.scanFailed = true;
      break;
    }
  }
  return plan;
}

}  // namespace

bool ParallelStage::answer(BatchReader& reader, LineAnswerer& answerer, RunDate& date,
                           OutputSink& out, ExchangeHeader* gathering) {
  bool partsReadHeader = false;
  // One thread's answer of a batch, in order; false where a header record
  // stands after a line whose answer read the header.
  auto answerAlone = [&](std::string_view batch) {
    if (gathering != nullptr)
      return answerLinesGathering(batch, *gathering, partsReadHeader, answerer, out);
    answerer.lines(batch, out);
    return true;
  };
  // The date is made before any part may ask for it, so that the parts
  // only read it. Where the clock has none, one thread answers, and fails
  // at the first "[]" as ever.
  if (!date.make()) {
    for (std::string_view batch; !(batch = reader.advance()).empty();) {
      if (!answerAlone(batch)) return false;
    }
    return true;
  }
  const std::size_t partCount = parts();
  // Each round, a task for each part, and one that reads, cuts and scans
  // the next batch, taken by the pool's threads as each is free; the
  // calling thread writes the batch before, then takes tasks too. One
  // round a batch: no task of a round waits for another. The threads
  // start with the first batch: a first line too long to read in one ends
  // the stage before it.
  std::optional<WorkerPool> pool;
  Rooms rooms;
  Pending pending;
  Plan next;
  // Reads the batch after the current one and plans it; a read that fails
  // comes out of the next advance.
  auto readAndPlan = [&] {
    reader.readAhead();
    const std::optional<std::string_view> ahead = reader.ahead();
    next = Plan{};
    try {
      if (ahead) next = planBatch(*ahead, partCount, gathering != nullptr);
    } catch (const std::bad_alloc&) {
      next = Plan{};  // no room for the plan: one thread answers that batch
    }
  };
  try {
    readAndPlan();
    for (std::string_view batch; !(batch = reader.advance()).empty();) {
      if (!pool) pool.emplace(options_.threads != 0 ? options_.threads : cpus() - 1);
      Plan plan = std::move(next);
      next = Plan{};
      bool partFailed = plan.scanFailed;
      std::vector<Part>& parts = plan.parts;
      bool split = !parts.empty();
      if (split && !plan.alone.empty()) {
        // The lines up to the last header record, in order, after the
        // batch before; the parts then answer the rest.
        pending.writeTo(out, rooms);
        if (!answerAlone(plan.alone)) return false;
        batch.remove_prefix(plan.alone.size());
      }
      if (split) {
        // The state each part starts in, from the parts before it.
        TextState state = answerer.state;
        for (Part& part : parts) {
          part.state = state;
          part.change.applyTo(state);
          part.sink = rooms.take(part.lines);
        }
        pool->run(parts.size() + 2, [&](std::size_t k) {
          if (k == 0) {
            pending.writeTo(out, rooms);
          } else if (k == 1) {
            readAndPlan();
          } else {
            answerPart(parts[k - 2], answerer.header(), date);
          }
        });
        for (const Part& part : parts) {
          partFailed = partFailed || part.failed;
          split = split && !part.failed && !part.full;
        }
      }
      if (split) {
        answerer.state = parts.back().state;
        answerer.label = parts.back().label;
        for (const Part& part : parts) partsReadHeader = partsReadHeader || part.readHeader;
        pending.parts = std::move(parts);
        continue;
      }
      for (Part& part : parts) rooms.give(std::move(part.sink), 2 * parts.size());
      // One thread answers the batch, in order, while the next is read
      // (where it is not read yet).
      bool whole = true;
      pool->run(2, [&](std::size_t k) {
        if (k == 1) {
          if (!reader.ahead()) readAndPlan();
          return;
        }
        pending.writeTo(out, rooms);
        whole = answerAlone(batch);
      });
      if (!whole) return false;
      // A part failed, and the same lines on one thread did not: a part
      // answers otherwise than one thread, which is a fault.
      if (partFailed && options_.strict)
        throw std::logic_error("a part failed where one thread answered its batch");
    }
  } catch (...) {
    pending.writeTo(out, rooms);  // every line before the failure is written first
    throw;
  }
  pending.writeTo(out, rooms);
  return true;
}

}  // namespace formtext
