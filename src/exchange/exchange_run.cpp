#include "exchange/exchange_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include "exchange/answer_file.h"
#include "exchange/records.h"
#include "platform/platform.h"

namespace formtext {

namespace {

// The window of pass one; pass two's holds the longest line as well. A
// small input gets a window of its own size.
constexpr std::size_t kWindow = 1 << 20;

std::size_t windowFor(std::size_t limit) { return limit < kWindow ? limit + 64 : kWindow; }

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
                  RunPosition& at) {
  LineReader lines(source, limit, windowFor(limit));
  // Only header records need to be whole; of any other line the first
  // bytes decide, so a long text item does not grow the window here.
  auto each = [&](std::string_view line) {
    ++at.line;
    if (mayBeHeaderRecord(line)) {
      readHeaderRecord(line, header, label);
    } else {
      label.set(Step::kSpacingRecord);
    }
  };
  // Empty lines only leave the label where every line of this pass does.
  lines.forEach(isHeaderRecord, each, [&](std::size_t n) {
    at.line += n;
    label.set(Step::kSpacingRecord);
  });
  return {lines.inputSize(), lines.longestLine()};  // its window is freed here
}

void passTwo(ByteSource& source, std::size_t limit, std::size_t longest,
             const ExchangeHeader& header, const DateSource& today, StepLabel& label,
             OutputSink& out, RunPosition& at, RunObserver* observer) {
  at = {2, 0};
  source.rewind();
  LineReader lines(source, limit, longest + windowFor(limit));
  TextState state;
  ItemContext context(today);
  ItemResult result;
  auto keepAll = [](std::string_view) { return true; };
  auto each = [&](std::string_view line) {
    ++at.line;
    if (observer == nullptr && passesUnchanged(line)) {
      label.set(Step::kTextItemSearch);
      out.writeLineSpan(line);  // from the window, which has room after it
      return;
    }
    applyStateRecord(line, state, label);
    rewriteTextItem(line, header, state, label, context, out, result,
                    line.size() + LineReader::kSlack);
    if (result.textItem) {
      out.write("\r\n");
    } else {
      out.writeLine(answerQuery(line));
    }
    if (observer) observer->lineDone(at.line, line, state, result);
  };
  if (observer) {
    lines.forEach(keepAll, each);
  } else {
    // Runs of empty lines, 64 at a time.
    lines.forEach(keepAll, each, [&](std::size_t n) {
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
                    RunObserver* observer) {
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
    const InputSeen seen = passOne(source, limit, header, label, at);
    headerShown = true;
    if (observer) observer->headerRead(header);
    passTwo(source, seen.size, seen.longest, header, today, label, out, at, observer);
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
                   RunObserver* observer) {
  MemorySource source(input);
  exchangeSource(source, input.size(), today, out, observer);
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
