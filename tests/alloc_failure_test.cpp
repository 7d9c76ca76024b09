// Every allocation of a realistic run failed in turn: allocation number N
// throws std::bad_alloc, for N = 1, 2, ... until a run needs fewer than N.
// Each run must end with the lines before the failing one and the label of
// the step under way, which is reported without allocating.
#include <cstdlib>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boundary_search.h"

#include "exchange/exchange_run.h"
#include "exchange/step_label.h"
#include "in_memory.h"
#include "text/text_bytes.h"

namespace {

long long allocationsLeft = -1;  // -1: never fail
bool injected = false;

void* allocate(std::size_t size) {
  if (allocationsLeft == 0) {
    injected = true;
    allocationsLeft = -1;  // fail once; the report must not need another
    throw std::bad_alloc();
  }
  if (allocationsLeft > 0) --allocationsLeft;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace formtext {
namespace {

// Header records, state records, a radio group with a selection, check
// boxes, dates, a long item that grows the cell table, plain lines.
std::string realisticInput() {
  std::string long_item = "ch 0 0 0 0 \"";
  for (int i = 0; i < 400; ++i) long_item += "a\x81\xA0[]^o\x81\x9C";
  return "hp1ch 17.5 41 0\nhcw 2 3 4\nhcd 0.5 0.75 1\nlg 0 0 100 0\ncn1\ncc0\n"
         "ch 0 40 30 0 \"S:\x81\x9B^o\x81\x9C"
         "A \x81\x9B"
         "B\n"
         "ch 0 35 30 0 \"\x81\xA0x \x81\xA0y \x81\xA1z\n"
         "ch 0 30 30 0 \"date []\n"
         "cn2 a class record that is long\ncc1\n" +
         long_item +
         "\ncv 15 10 30 0 \"[] \x81\x9B"
         "c\nhq\n";
}

std::vector<std::string> splitLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(out.substr(start, end - start));
  }
  return lines;
}

// The step whose label this is; kNone for the empty label, and no step at
// all for bytes that are no label.
std::optional<Step> stepOfLabel(std::string_view label) {
  for (const StepInfo& info : kSteps) {
    if (label == info.label) return info.step;
  }
  return std::nullopt;
}

struct FailedInTurn {
  long long points = 0;   // allocations failed in turn
  long long whole = 0;    // of them, runs that were answered whole all the same (none may be)
  std::set<Step> labels;  // the labels the others ended with
};

FailedInTurn failEachAllocation(const std::string& input) {
  const DateSource today = fixedDate({2026, 12, 24});
  std::vector<std::string> inputLines =
      splitLines(replaceAll(input, "\n", "\r\n"));  // no "\r" in this input

  std::string complete;
  {
    StringSink sink(complete);
    exchangeBytes(input, today, sink);
  }
  const std::vector<std::string> completeLines = splitLines(complete);
  EXPECT_EQ(completeLines.size(), inputLines.size());

  FailedInTurn result;
  for (long long& n = result.points;; ++n) {
    std::string out;
    out.reserve(1 << 20);
    StringSink sink(out, 1 << 20);
    injected = false;
    allocationsLeft = n;
    exchangeBytes(input, today, sink);
    allocationsLeft = -1;
    if (!injected) {
      EXPECT_EQ(out, complete);
      break;
    }
    if (out == complete) {
      ++result.whole;
      continue;
    }
    std::size_t done = 0, at = 0;
    while (done < completeLines.size()) {
      std::string line = completeLines[done] + "\r\n";
      if (out.compare(at, line.size(), line) != 0) break;
      at += line.size();
      ++done;
    }
    std::string_view label = std::string_view(out).substr(at);
    const std::optional<Step> step = stepOfLabel(label);
    EXPECT_TRUE(step.has_value()) << "allocation " << n << " at line " << done << ": " << label;
    if (!step) continue;
    EXPECT_TRUE(stepInfo(*step).reported) << "a step said never to be seen: " << label;
    result.labels.insert(*step);
  }
  return result;
}

TEST(AllocFailureTest, EveryAllocationFailedInTurnEndsWithALabel) {
  // Header records first, as the host writes them, and a click record
  // after the form items.
  const FailedInTurn first = failEachAllocation(realisticInput());
  EXPECT_GT(first.points, 5);
  EXPECT_EQ(first.whole, 0);
  const FailedInTurn late = failEachAllocation(realisticInput() + "hp1ch 12 0\n");
  EXPECT_EQ(late.whole, 0);
  // Memory runs out only where something is stored: the tables, the class
  // line, and the window for the next line (under the label of the line
  // before it, or the empty one before the first line).
  EXPECT_EQ(first.labels, late.labels);
  EXPECT_EQ(late.labels, (std::set<Step>{Step::kNone, Step::kWidthRecord, Step::kSpacingRecord,
                                         Step::kClassRecord}));
  RecordProperty("allocation_points", static_cast<int>(first.points + late.points));
  std::printf("allocation points failed in turn: %lld and %lld\n", first.points, late.points);
}

}  // namespace
}  // namespace formtext
