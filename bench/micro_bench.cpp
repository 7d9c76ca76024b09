// Micro-benchmarks of the hot paths, so that a regression shows where it
// lives: the walk of one long form item, the block scan, the line
// splitter, number reading and a whole run.
#include <benchmark/benchmark.h>

#include <string>

#include "exchange/exchange_run.h"
#include "exchange/line_reader.h"
#include "in_memory.h"
#include "text/char_cells.h"
#include "text/char_scan.h"
#include "text/numbers.h"
#include "text/padded_view.h"

namespace formtext {
namespace {

// Glyphs, markers, two-byte and one-byte characters, about `bytes` long.
std::string mixedText(std::size_t bytes) {
  static const std::string piece =
      "\x81\xA0\x88\x9F"
      "ab\x81\x9B^o\x81\x9C[2026-1-5]\x83\x41 \x81\xA1";
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

// The walk of one long form item to its end (negative spacing: no early
// stop) and the writing of its spans.
void BM_FormWalk(benchmark::State& state) {
  const PaddedText text(mixedText(static_cast<std::size_t>(state.range(0)) << 20));
  FormLayout layout;
  layout.metrics = {2, -0.5};
  std::size_t written = 0;
  for (auto _ : state) {
    const LineMarks marks(text);
    joinCells(marks, "2026-12-24", true, toggleAtClick(marks, layout, 1e12),
              [&written](std::string_view piece) { written += piece.size(); });
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.text().size()));
}
BENCHMARK(BM_FormWalk)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// The marks of a long line, block by block to its end.
void BM_MarkScan(benchmark::State& state) {
  const PaddedText text(mixedText(1 << 20));
  for (auto _ : state) {
    std::size_t blocks = 0;
    MarkScanner scanner(text, 0);
    for (BlockMarks block; scanner.next(block);) ++blocks;
    benchmark::DoNotOptimize(blocks);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.text().size()));
}
BENCHMARK(BM_MarkScan);

void BM_LineSplitter(benchmark::State& state) {
  std::string input;
  while (input.size() < (4u << 20)) input += "lg 120.5 33.25 180.75 33.25 1 1\n\n\r\n";
  for (auto _ : state) {
    MemorySource source(input);
    LineReader lines(source, input.size(), 1 << 20);
    std::size_t n = 0;
    for (std::string_view line; lines.next(line);) n += line.size();
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_LineSplitter);

// Plain decimals take the fast path; the others the full reader.
void BM_ReadReal(benchmark::State& state) {
  const char* plain[] = {"12.5", "0.75", "-3.25", "17.5mm", "181.07"};
  const char* other[] = {"-3.25e2", "0x1.8p1", "1234567890.12345678", "nan", "1e-5"};
  const char* const* texts = state.range(0) ? plain : other;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(readReal(texts[i++ % 5]));
}
BENCHMARK(BM_ReadReal)->Arg(1)->Arg(0);

void BM_ExchangeMixed(benchmark::State& state) {
  std::string input = "hp1ch 17.5 41 0\nhcw 2 3 4\nhcd 0.5 0.75 1\n";
  while (input.size() < (4u << 20)) {
    input +=
        "ch 0 40 30 0 \"\x83\x54\x83\x43\x83\x59\x81\x46\x81\x9B^o\x81\x9C"
        "\x8F\xAC \x81\x9B\x92\x86 \x81\x9B\x91\xE5 []\n";
    input += "ch 0 25 30 0 \"\x94\xF5\x8D\x6C\x81\x46 plain note\n";
    input += "lg 120.5 33.25 180.75 33.25 1 1\n";
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    StringSink sink(out);
    exchangeBytes(input, fixedDate({2026, 12, 24}), sink);
    sink.flush();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_ExchangeMixed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace formtext

BENCHMARK_MAIN();
