#include "exchange/exchange_run.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "exchange/answer_file.h"
#include "exchange/input_scan.h"
#include "exchange/long_line.h"
#include "exchange/records.h"
#include "exchange/workers.h"
#include "platform/platform.h"

namespace formtext {

namespace {

// The window of pass one; pass two's holds the longest line as well. A
// small input gets a window of its own size.
constexpr std::size_t kWindow = 1 << 20;

std::size_t windowFor(std::size_t limit) { return limit < kWindow ? limit + 64 : kWindow; }

// The threads that read pass two's next batch while the workers answer
// one: a single thread reads slower than the workers answer.
constexpr std::size_t kReaders = 2;

static_assert(LineReader::kSlack >= OutputSink::kSpanSlack,
              "a line in the window can be copied by the sink's fixed-size move");

// Where a run stands, for the report of a failure.
struct RunPosition {
  int pass = 1;
  std::size_t line = 0;
};

// What pass one hands to pass two.
struct InputSeen {
  std::size_t size;     // the bytes before the input's end
  std::size_t longest;  // the longest line, line end included
};

InputSeen passOne(ByteSource& source, std::size_t limit, ExchangeHeader& header, StepLabel& label,
                  RunPosition& at, WorkerPool* pool, std::size_t workers) {
  if (pool != nullptr) {
    if (const std::optional<InputScan> scan =
            scanInParts(source, limit, kHeaderKeyStart, *pool, workers)) {
      // The workers found where the lines that begin with h start; only
      // header records need reading, in order.
      for (const std::size_t offset : scan->starts) {
        if (std::optional<std::string> line = lineAt(source, offset, scan->size, isHeaderRecord))
          readHeaderRecord(*line, header, label);
      }
      if (scan->size > 0) label.set(Step::kSpacingRecord);  // as every line leaves it
      return {scan->size, scan->longest};
    }
  }
  LineReader lines(source, limit, windowFor(limit));
  // Only header records need to be whole; of any other line the first
  // bytes decide, so a long text item does not grow the window here.
  lines.forEachFirst(
      kHeaderKeyStart, isHeaderRecord,
      [&](std::string_view line) {
        ++at.line;
        readHeaderRecord(line, header, label);
      },
      [&](std::size_t n) {
        at.line += n;
        label.set(Step::kSpacingRecord);
      });
  return {lines.inputSize(), lines.longestLine()};  // its window is freed here
}

// Every step of pass two on one line, with result filled in for an
// observer: its answer, with its line end, to out.
void answerRecord(std::string_view line, const ExchangeHeader& header, TextState& state,
                  StepLabel& label, ItemContext& context, OutputSink& out, ItemResult& result) {
  applyStateRecord(line, state, label);
  rewriteTextItem(line, header, state, label, context, out, result,
                  line.size() + LineReader::kSlack);
  if (result.textItem) {
    out.write("\r\n");
  } else {
    out.writeLine(answerQuery(line));
  }
}

// The same where no observer needs result: a line that no record changes
// is copied at once.
void answerLine(std::string_view line, const ExchangeHeader& header, TextState& state,
                StepLabel& label, ItemContext& context, OutputSink& out, ItemResult& result) {
  if (passesUnchanged(line)) {  // most lines of a drawing
    label.set(Step::kTextItemSearch);
    out.writeLineSpan(line);  // from the window, which has room after it
    return;
  }
  answerRecord(line, header, state, label, context, out, result);
}

// A batch of whole lines split into parts, each answered by a worker of
// its own. A worker first finds the state records of its part, then the
// state its part starts in from those of the parts before it, then
// answers its lines.
struct Part {
  std::string_view lines;
  TextState found;          // the state records of the part alone
  bool scanned = false;     // found is ready (under Board's mutex)
  bool scanFailed = false;  // a state record failed: the batch fails there
  TextState state;          // from the first line on; after the last, at the end
  StepLabel label;          // after the last line
  std::unique_ptr<BoundedSink> sink;
  std::string_view answer;  // in the sink's buffer
  bool whole = false;       // answered to the end, with no failure
};

// Where the workers of a batch tell each other that a part's state
// records are found. A mutex and a condition, which every platform's
// threads have in full.
struct Board {
  std::mutex mutex;
  std::condition_variable scanned;
};

// Where lines is cut into parts of near equal size at line ends; fewer
// than two parts where one worker had better answer it.
std::vector<std::size_t> cutBatch(std::string_view lines, std::size_t workers,
                                  std::size_t longLine) {
  // Lines this short (runs of blank lines) cost less than the split: one
  // worker answers them faster.
  constexpr std::size_t kSample = 64 << 10;
  if (countLineEnds(lines, kSample) * 16 > std::min(lines.size(), kSample)) return {0};
  // A part larger than longLine holds a long line, which the calling
  // thread writes in pieces on all the workers.
  std::vector<std::size_t> cuts{0};
  for (std::size_t k = 1; k < workers; ++k) {
    const std::size_t from = std::max(cuts.back(), lines.size() * k / workers);
    const std::size_t at =
        lines.substr(0, std::min(lines.size(), from + longLine)).find('\n', from);
    if (at == std::string_view::npos && from + longLine < lines.size()) return {0};
    if (at == std::string_view::npos || at + 1 >= lines.size()) break;
    if (at + 1 > cuts.back()) cuts.push_back(at + 1);
  }
  cuts.push_back(lines.size());
  for (std::size_t k = 1; k < cuts.size(); ++k) {
    if (cuts[k] - cuts[k - 1] > longLine) return {0};
  }
  return cuts;
}

// A part's worker: its state records, the state it starts in, its answer.
void answerPart(Part* parts, std::size_t k, Board& board, const TextState& start,
                const ExchangeHeader& header, RunDate& date) {
  Part& part = parts[k];
  try {
    // No alignment record yet: none of the three a record can give.
    part.found.alignment = -1;
    StepLabel scratch;
    forEachLine(part.lines, [&](std::string_view line) {
      if (mayBeStateRecord(line)) applyStateRecord(line, part.found, scratch);
    });
  } catch (...) {
    part.scanFailed = true;
  }
  {
    const std::lock_guard<std::mutex> lock(board.mutex);
    part.scanned = true;
  }
  board.scanned.notify_all();
  if (part.scanFailed) return;
  try {
    part.state = start;
    for (std::size_t j = 0; j < k; ++j) {
      {
        std::unique_lock<std::mutex> lock(board.mutex);
        board.scanned.wait(lock, [&] { return parts[j].scanned; });
      }
      const TextState& found = parts[j].found;
      if (parts[j].scanFailed) return;
      if (found.classRecords > 0) {
        part.state.classLine = found.classLine;
        part.state.classRecords += found.classRecords;
      }
      if (found.alignment >= 0) part.state.alignment = found.alignment;
    }
    // Room for the part and its dates; more than that is rare.
    part.sink = std::make_unique<BoundedSink>(part.lines.size() + part.lines.size() / 4 + 256);
    ItemContext context(date);
    ItemResult result;
    forEachLine(part.lines, [&](std::string_view line) {
      answerLine(line, header, part.state, part.label, context, *part.sink, result);
    });
    part.answer = part.sink->finish();
    part.whole = true;
  } catch (...) {
    // Any failure, or a part too big for its room: one worker answers the
    // batch again, and meets the same failure in order.
    part.whole = false;
  }
}

// A batch answered in parts and not yet written: it goes out while the
// workers answer the next one.
struct Answered {
  std::unique_ptr<Part[]> parts;
  std::size_t count = 0;
  std::size_t written = 0;  // where a write that failed left off
  void writeTo(OutputSink& out) {
    for (; written < count; ++written) {
      out.writeBlock(parts[written].answer);
      parts[written].sink.reset();  // its room goes back as the next parts fill theirs
    }
    parts.reset();
    count = written = 0;
  }
};

// Answers one batch on several workers, after writing what was answered
// before, while the next batch is read; false where one worker must
// answer it (all before is written).
bool answerInParts(std::string_view lines, const ExchangeHeader& header, TextState& state,
                   StepLabel& label, RunDate& date, Answered& answered, OutputSink& out,
                   WorkerPool& pool, std::size_t workers, std::size_t longLine,
                   BatchReader& reader) {
  std::unique_ptr<Part[]> parts;
  std::size_t n = 0;
  try {
    const std::vector<std::size_t> cuts = cutBatch(lines, workers, longLine);
    if (cuts.size() >= 3) {
      n = cuts.size() - 1;
      parts.reset(new Part[n]);
      for (std::size_t k = 0; k < n; ++k)
        parts[k].lines = lines.substr(cuts[k], cuts[k + 1] - cuts[k]);
    }
  } catch (const std::bad_alloc&) {
    parts.reset();
  }
  if (!parts) {
    answered.writeTo(out);
    return false;
  }
  // The calling thread writes the batch before, a few threads read the
  // next and a worker of its own answers each part.
  Board board;
  const std::size_t reads = reader.aheadTasks(kReaders);
  pool.run(1 + reads + n, [&](std::size_t k) {
    if (k == 0) {
      answered.writeTo(out);
    } else if (k <= reads) {
      reader.readAhead(k - 1);
    } else {
      answerPart(parts.get(), k - 1 - reads, board, state, header, date);
    }
  });
  for (std::size_t k = 0; k < n; ++k) {
    if (!parts[k].whole) return false;
  }
  state = parts[n - 1].state;
  label = parts[n - 1].label;
  answered.parts = std::move(parts);
  answered.count = n;
  return true;
}

void passTwo(ByteSource& source, std::size_t limit, std::size_t longest,
             const ExchangeHeader& header, const DateSource& today, StepLabel& label,
             OutputSink& out, RunPosition& at, RunObserver* observer, WorkerPool* pool,
             std::size_t workers, const Parallelism& parallelism) {
  at = {2, 0};
  source.rewind();
  TextState state;
  RunDate date(today);
  ItemContext context(date);
  ItemResult result;
  // A long text item that the calling thread meets is written on workers
  // of its own.
  std::optional<LongLineWriter> longLines;
  if (observer == nullptr && workers > 1 && longest >= parallelism.longLine) {
    longLines.emplace(workers, parallelism.piece);
    context.writeLongLinesWith(&*longLines, parallelism.longLine);
  }
  if (pool != nullptr && limit >= parallelism.from) {
    const std::size_t threads = workers + kReaders;  // as the pool was made
    BatchReader reader(source, limit, longest, parallelism.batch, threads);
    Answered answered;
    try {
      // The first batch is read by all the threads.
      pool->run(reader.aheadTasks(threads), [&](std::size_t k) { reader.readAhead(k); });
      for (std::string_view batch; !(batch = reader.advance()).empty();) {
        if (answerInParts(batch, header, state, label, date, answered, out, *pool, workers,
                          parallelism.longLine, reader))
          continue;
        // One worker answers the batch, while the next is read where it
        // is not yet.
        pool->run(1 + reader.aheadTasks(threads), [&](std::size_t k) {
          if (k > 0) {
            reader.readAhead(k - 1);
            return;
          }
          forEachLine(
              batch,
              [&](std::string_view line) {
                answerLine(line, header, state, label, context, out, result);
              },
              [&](std::size_t n) {
                label.set(Step::kTextItemSearch);
                out.writeEmptyLines(n);
              });
        });
      }
    } catch (...) {
      answered.writeTo(out);  // every line before the failure is written first
      throw;
    }
    answered.writeTo(out);
    if (reader.endedEarly() || reader.inputSize() != limit) throw InputLost();
    return;
  }
  LineReader lines(source, limit, longest + windowFor(limit));
  auto keepAll = [](std::string_view) { return true; };
  if (observer) {
    lines.forEach(keepAll, [&](std::string_view line) {
      ++at.line;
      answerRecord(line, header, state, label, context, out, result);
      observer->lineDone(at.line, line, state, result);
    });
  } else {
    lines.forEach(
        keepAll,
        [&](std::string_view line) {
          ++at.line;
          answerLine(line, header, state, label, context, out, result);
        },
        [&](std::size_t n) {  // runs of empty lines, 64 at a time
          at.line += n;
          label.set(Step::kTextItemSearch);
          out.writeEmptyLines(n);
        });
  }
  // Fewer bytes than pass one saw: the file changed under the run.
  if (lines.endedEarly() || lines.inputSize() != limit) throw InputLost();
}

std::size_t sizeOf(const char* path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<std::size_t>(size);
}

}  // namespace

void exchangeSource(ByteSource& source, std::size_t limit, const DateSource& today, OutputSink& out,
                    RunObserver* observer, const Parallelism& parallelism) {
  StepLabel label;
  RunPosition at;
  ExchangeHeader header;
  bool headerShown = false;
  auto fail = [&] {
    out.write(label.text());
    if (observer == nullptr) return;
    if (!headerShown) observer->headerRead(header);
    observer->failed(at.pass, at.line, label.step());
  };
  try {
    // A long input, with no observer, is read and answered by workers: a
    // pool of them and a thread that reads ahead, started once.
    const std::size_t workers = parallelism.workers != 0 ? parallelism.workers : workerCount(8);
    std::optional<WorkerPool> pool;
    if (observer == nullptr && workers > 1 && limit >= parallelism.from)
      pool.emplace(workers + kReaders);
    WorkerPool* const shared = pool ? &*pool : nullptr;
    const InputSeen seen = passOne(source, limit, header, label, at, shared, workers);
    headerShown = true;
    if (observer) observer->headerRead(header);
    passTwo(source, seen.size, seen.longest, header, today, label, out, at, observer, shared,
            workers, parallelism);
  } catch (const StepFailure&) {
    // The one failure path: a step that could not be done, or memory that
    // ran out. Anything else is a fault of the tool and goes on up.
    fail();
  } catch (const std::bad_alloc&) {
    fail();
  } catch (const std::length_error&) {
    fail();
  }
  out.flush();
}

void exchangeBytes(std::string_view input, const DateSource& today, OutputSink& out,
                   RunObserver* observer, const Parallelism& parallelism) {
  MemorySource source(input);
  exchangeSource(source, input.size(), today, out, observer, parallelism);
}

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void answerInto(std::FILE* output) {
  const std::size_t size = sizeOf(kInputFileName);
  if (size == 0) return;  // missing, empty or no file: no lines, at once
  std::unique_ptr<std::FILE, CloseFile> input(openWhenFree(kInputFileName));
  if (!input) return;
  FileSink sink(output);
  FileSource source(input.get());
  exchangeSource(source, size, localClock(), sink);
}

}  // namespace

int runExchange() {
  AnswerFile answer(kOutputFileName);
  if (answer.file() == nullptr) return 0;
  try {
    answerInto(answer.file());
  } catch (const InputLost&) {
    // No half answer from an input that could not be read to the end.
    answer.discard();
  } catch (...) {
    // Memory ran out before the run began, or a fault of the tool: lines
    // without their label would pass for a whole answer, so the host gets
    // an empty one, and status 0.
    answer.discard();
  }
  answer.commit();
  return 0;
}

}  // namespace formtext
