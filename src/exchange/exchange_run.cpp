#include "exchange/exchange_run.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "exchange/answer_file.h"
#include "exchange/file_sink.h"
#include "exchange/header_records.h"
#include "exchange/line_reader.h"
#include "exchange/settings.h"
#include "platform/platform.h"

namespace formtext {

namespace {

// The window of a pass, a small input's own size: a larger window costs
// more in page faults than the reads it saves.
constexpr std::size_t kWindow = 1 << 16;
// The most the answer's blocks hold.
constexpr std::size_t kMostBlock = 1 << 20;

std::size_t windowFor(std::size_t limit) { return limit < kWindow ? limit + 64 : kWindow; }

// Where a run stands, for the report of a failure.
struct RunPosition {
  int pass = 1;
  std::size_t line = 0;
};

// Pass one: the header records of every line, from reader.
void passOne(LineReader& lines, ExchangeHeader& header, StepLabel& label, RunPosition& at,
             RunObserver* observer) {
  // Only header records need to be whole; of any other line the first
  // bytes decide, so a long text item does not grow the window here. Pass
  // two's window holds the longest line that it reads whole.
  lines.forEachFirst(
      kHeaderKeyStart,
      [](std::string_view first) {
        return isHeaderRecord(first)        ? LongLine::kWhole
               : isItemOrStateRecord(first) ? LongLine::kPassOver
                                            : LongLine::kPassOverUncounted;
      },
      [&](std::string_view line) {
        ++at.line;
        if (observer) observer->headerLine(at.line, line);
        readHeaderRecord(line, header, label);
      },
      [&](std::size_t n) {
        at.line += n;
        label.set(kAfterPassOne);
      });
}

// Pass two, over every line of lines: the input from its first byte.
void passTwo(LineReader& lines, std::size_t limit, LineAnswerer& answerer, OutputSink& out,
             RunPosition& at, RunObserver* observer) {
  at = {2, 0};
  // A line that no record changes goes through in pieces, however long.
  auto whole = [](std::string_view first) {
    return isItemOrStateRecord(first) ? LongLine::kWhole : LongLine::kInPieces;
  };
  ItemResult result;
  lines.forEachLine(
      whole,
      [&](std::string_view line) {
        ++at.line;
        const PaddedView padded = PaddedView::promised(line);
        answerer.line(padded, out, observer != nullptr ? &result : nullptr);
        if (observer != nullptr) observer->lineDone(at.line, padded, answerer.state, result);
      },
      [&](std::string_view piece, bool first, bool last) {
        if (first) {
          ++at.line;
          if (observer != nullptr)
            observer->lineDone(at.line, PaddedView::promised(piece), answerer.state, {});
        }
        answerer.piece(piece, last, out);
      });
  // Fewer bytes than pass one saw: the file changed under the run.
  if (lines.endedEarly() || lines.inputSize() != limit) throw InputLost();
}

// The one failure path's cases: a step that could not be done, or memory
// that ran out. Anything else is a fault of the tool and goes on up.
template <typename Run>
bool stepFails(Run&& run) {
  try {
    run();
  } catch (const StepFailure&) {
    return true;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const std::length_error&) {
    return true;
  }
  return false;
}

}  // namespace

void exchangeSource(ByteSource& source, std::size_t limit, const DateSource& today, OutputSink& out,
                    RunObserver* observer, DateStyle style) {
  StepLabel label;
  RunPosition at;
  ExchangeHeader header;
  bool headerShown = false;
  const bool failed = stepFails([&] {
    std::optional<LineReader> lines(std::in_place, source, limit, windowFor(limit));
    passOne(*lines, header, label, at, observer);
    // Fewer bytes than pass one was told of: the file changed under it.
    if (lines->endedEarly()) throw InputLost();
    const std::size_t size = lines->inputSize(), longest = lines->longestLine();
    headerShown = true;
    if (observer) observer->headerRead(header, 0);
    // A window that holds the whole input serves pass two as it is; else
    // the input is read again, in a window that holds its longest line.
    if (!lines->rewindHeld()) {
      lines.reset();  // its window goes before pass two's comes
      source.rewind();
      lines.emplace(source, size, longest + windowFor(size));
    }
    LineAnswerer answerer(header, today, style, label);
    passTwo(*lines, size, answerer, out, at, observer);
  });
  if (failed) {
    out.write(labelText(label));
    if (observer != nullptr) {
      if (!headerShown) observer->headerRead(header, at.line);
      observer->failed(at.pass, at.line, label.step());
    }
  }
  out.flush();
}

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void answerInto(AnswerFile& answer,
                const std::function<void(ByteSource&, std::size_t, OutputSink&)>& write) {
  // One file for the whole run: its size and identity come from the open
  // file, never again from its name.
  FileIdentity seen;
  std::unique_ptr<std::FILE, CloseFile> input(openWhenFree(kInputFileName, seen));
  if (!input || seen.size == 0) return;  // missing, empty or no file: no lines
  const auto size = static_cast<std::size_t>(seen.size);
  // Blocks of a quarter of the input, 64 KiB to 1 MiB; in place, the answer
  // whole in memory and one write, which a kill finds not begun or done.
  FileSink sink(answer.file(),
                answer.inPlace() ? std::clamp(2 * size + 4096, std::size_t{64} << 10, kMostBlock)
                                 : std::clamp(size / 4, std::size_t{64} << 10, kMostBlock),
                answer.inPlace() ? FileSink::Holds::kWhole : FileSink::Holds::kBlocks);
  FileSource source(input.get());
  write(source, size, sink);
  // Changed while the run read it, or another file in its place: what was
  // read may mix two versions, so no answer is made from it.
  FileIdentity now, named;
  if (!identityOf(input.get(), now) || now != seen || !identityAt(kInputFileName, named) ||
      named != seen)
    throw InputLost();
}

}  // namespace

int answerWith(const std::function<void(ByteSource&, std::size_t, OutputSink&)>& write) {
  AnswerFile answer(kOutputFileName);
  if (answer.file() == nullptr) return 0;
  try {
    answerInto(answer, write);
  } catch (const InputLost&) {
    // No half answer from an input that could not be read to the end.
    answer.discard();
  } catch (const AnswerTooLarge&) {
    // Nor a prefix of one that could not be held whole.
    answer.discard();
  } catch (...) {
    // Memory ran out before the run began, or a fault of the tool: the host
    // gets an empty answer, never lines without their label.
    answer.discard();
  }
  answer.commit();
  return 0;
}

int runExchange() {
  return answerWith([](ByteSource& source, std::size_t size, OutputSink& out) {
    // A settings file that cannot be used is as none: a click never fails
    // for it.
    exchangeSource(source, size, localClock(), out, nullptr, readSettings().dateStyle);
  });
}

}  // namespace formtext
