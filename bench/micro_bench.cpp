// Micro-benchmarks of the hot paths, so that a regression shows where it
// lives: the cell layout, toggle and join of one long text item, the
// boundary-aware search and replace, number reading and a whole run.
#include <benchmark/benchmark.h>

#include <string>

#include "exchange/exchange_run.h"
#include "text/char_cells.h"
#include "text/numbers.h"
#include "text/text_bytes.h"

namespace formtext {
namespace {

// Glyphs, markers, two-byte and one-byte characters, about `bytes` long.
std::string mixedText(std::size_t bytes) {
  static const std::string piece =
      "\x81\xA0\x88\x9F" "ab\x81\x9B^o\x81\x9C[2026-1-5]\x83\x41 \x81\xA1";
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

void BM_LayoutToggleJoin(benchmark::State& state) {
  const std::string text = mixedText(static_cast<std::size_t>(state.range(0)) << 20);
  CellTable cells;
  StepLabel label;
  std::string out;
  for (auto _ : state) {
    layoutCells(text, 0, 2, 0.5, 0, cells, label);
    toggleAtClick(cells, 1e12, label);
    out.clear();
    joinCells(cells, out, label);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["cell_bytes"] = sizeof(CharCell);
}
BENCHMARK(BM_LayoutToggleJoin)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_FindAtBoundary(benchmark::State& state) {
  const std::string text = mixedText(1 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(findAtBoundary(text, "[]"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FindAtBoundary);

void BM_ReplaceMarkers(benchmark::State& state) {
  const std::string text = mixedText(1 << 20);
  std::string out;
  for (auto _ : state) {
    replaceAllInto(text, kSelectedMarker, "", out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceMarkers);

void BM_ReadReal(benchmark::State& state) {
  const char* texts[] = {"12.5", "0.75", "-3.25e2", "17.5mm", "0x1.8p1"};
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(readReal(texts[i++ % 5]));
}
BENCHMARK(BM_ReadReal);

void BM_ExchangeMixed(benchmark::State& state) {
  std::string input = "hp1ch 17.5 41 0\nhcw 2 3 4\nhcd 0.5 0.75 1\n";
  while (input.size() < (4u << 20)) {
    input += "ch 0 40 30 0 \"\x83\x54\x83\x43\x83\x59\x81\x46\x81\x9B^o\x81\x9C"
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
