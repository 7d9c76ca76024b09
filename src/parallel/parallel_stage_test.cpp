#include "parallel/parallel_stage.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "watched_run.h"

namespace formtext {
namespace {

std::string answer(std::string_view input, const DateSource& today, PassTwoStage* stage) {
  std::string out;
  {
    StringSink sink(out);
    exchangeBytes(input, today, sink, nullptr, stage);
  }
  return out;
}

// A drawing with text items, class and alignment records, dates, markers,
// CR LF and LF, blank runs, and now and then a record that fails; header
// records after the first lines too where anywhere is set, so that one read
// does not serve.
std::string randomDrawing(std::mt19937& rng, bool failures, bool anywhere = true) {
  // Octal escapes, which end after three digits, keep each item one literal.
  static const char* const kItems[] = {
      "ch 10 0 30 0 \"\201\233A \201\240B[]",
      "cv 3.5 1 12 0 \"\201\233^o\201\234x\201\374y",
      "ch -4 0 8 0 \"\210\237\201\241[]\201\234",
      "ch 0 0 0 0 \"plain [] text",
      "ch 0 0 0 0 \"[][][][][][][][][][][][]",  // more than a part's room
      "lg 1 2 3 4 1 1",
      "",
      "cn1",
      "cn2",
      "cn0 2 3 4 0.25",
      "cc1",
      "cc2",
      "hq",
      "hp1ch 12.25 3 0",  // header records anywhere, which pass one reads
      "hcw 5 6",
      "hcd 0.1 0.2 0.3",
      "h",
  };
  static const char* const kFailing[] = {"ccx", "cn7", "ch x 0 0 0 \"\201\233", "hp1ch x"};
  std::string input = "hp1ch 17.5 41 0\nhcw 2 3 4\nhcd 0.5 0.75 1\n";
  for (std::size_t n = rng() % 400; n > 0; --n) {
    const std::size_t pick = rng() % (sizeof kItems / sizeof kItems[0]);
    if (failures && rng() % 300 == 0) {
      input += kFailing[rng() % (anywhere ? 4 : 3)];
    } else if (!anywhere && kItems[pick][0] == 'h' && kItems[pick][1] != 'q') {
      input += "h";  // no header record, and no query
    } else if (anywhere && rng() % 100 == 0) {
      input += "hcw 1" + std::string(5000, ' ') + "2";  // longer than a read of its head
    } else if (rng() % 40 == 0) {
      // A long item, which the workers write in pieces.
      static const char* const kPieces[] = {
          "\201\233", "^o\201\234", "[]", "\201", "\201\240", "ab", " ", "\210\237", "^o", "["};
      input += rng() % 2 ? "ch 4 0 30 0 \"" : "ch 0 0 0 0 \"\201\240";
      for (std::size_t n = rng() % 600; n > 0; --n) input += kPieces[rng() % 10];
    } else {
      input += kItems[pick];
    }
    input += rng() % 3 ? "\n" : "\r\n";
    if (rng() % 50 == 0) input.append(rng() % 200, '\n');
  }
  if (rng() % 2) input += "ch 1 0 9 0 \"\201\233";                 // no line end
  if (rng() % 8 == 0) input.insert(rng() % input.size(), "\x1A");  // the input ends there
  return input;
}

// Small batches cut into many parts, and parts too small for their
// dates, which one thread answers again, give one thread's bytes.
// Header records only at the start are gathered in one read; anywhere,
// the two passes answer after it.
TEST(ParallelStageTest, ManyPartsAnswerAsOne) {
  std::mt19937 rng(23);
  for (int round = 0; round < 400; ++round) {
    const std::string input = randomDrawing(rng, round % 2 == 1, round % 4 < 2);
    const std::string expected = answerInTwoPasses(input, fixedDate({2026, 12, 24}));
    ASSERT_EQ(answer(input, fixedDate({2026, 12, 24}), nullptr), expected) << round;
    // Many more parts than threads too: each round's tasks go to whichever
    // thread is free.
    for (const ParallelOptions options :
         {ParallelOptions{0, 256, 4, true, 3}, ParallelOptions{0, 4096, 3, true, 2},
          ParallelOptions{0, 64, 2, true, 1}, ParallelOptions{0, 256, 12, true, 1}}) {
      ParallelStage stage(options);
      ASSERT_EQ(answer(input, fixedDate({2026, 12, 24}), &stage), expected)
          << round << " batch " << options.batch << " parts " << options.parts;
    }
  }
}

// A clock that cannot be read fails at the first date, as with one thread.
TEST(ParallelStageTest, AClockThatFailsFailsAsWithOneThread) {
  std::mt19937 rng(5);
  auto noClock = [](CivilDate&) { return false; };
  for (int round = 0; round < 20; ++round) {
    const std::string input = randomDrawing(rng, false, round % 2 == 0);
    ParallelStage stage(ParallelOptions{0, 256, 4, true, 2});
    EXPECT_EQ(answer(input, noClock, &stage), answerInTwoPasses(input, noClock));
  }
}

TEST(ParallelStageTest, TakesOnlyLongInputsInSeveralParts) {
  ParallelStage one(ParallelOptions{100, 64, 1, true});
  EXPECT_EQ(one.batchFor(1000), 0u);
  ParallelStage two(ParallelOptions{100, 64, 2, true});
  EXPECT_EQ(two.batchFor(99), 0u);
  EXPECT_EQ(two.batchFor(100), 64u);
}

}  // namespace
}  // namespace formtext
