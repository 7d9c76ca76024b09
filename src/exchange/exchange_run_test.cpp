#include "exchange/exchange_run.h"

#include <random>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace formtext {
namespace {

std::string run(std::string_view input) {
  std::string out;
  StringSink sink(out);
  exchangeBytes(input, fixedDate({2026, 12, 24}), sink);
  return out;
}

TEST(ExchangeBytesTest, WritesEveryLineWithCrLf) {
  EXPECT_EQ(run("hq\na\n\nhq \nhqx"), "hd\r\na\r\n\r\nhq \r\nhqx\r\n");
  EXPECT_EQ(run(""), "");
}

TEST(ExchangeBytesTest, HeaderRecordsHoldForTheWholeFile) {
  // The click and the tables stand after the item; the class record only
  // governs the items after it.
  std::string_view input =
      "ch 0 0 20 0 \"\x81\x9B"
      "A\x81\x9B"
      "B\n"
      "cn2\n"
      "ch 0 0 20 0 \"\x81\x9B"
      "A\x81\x9B"
      "B\n"
      "hp1ch 3.4 10\nhcw 2 3\nhcd 0.5 1\n";
  EXPECT_EQ(run(input),
            "ch 0 0 20 0 \"\x81\x9B^o\x81\x9C"
            "A\x81\x9B"
            "B\r\n"
            "cn2\r\n"
            // class 2: ○ at 0, A at 4, the click at 3.4 still hits the first
            "ch 0 0 20 0 \"\x81\x9B^o\x81\x9C"
            "A\x81\x9B"
            "B\r\n"
            "hp1ch 3.4 10\r\nhcw 2 3\r\nhcd 0.5 1\r\n");
}

TEST(ExchangeBytesTest, AFailureEndsTheOutputWithItsLabel) {
  EXPECT_EQ(run("a\nhp1ch x\nb\n"), stepInfo(Step::kClickRecord).label);
  EXPECT_EQ(
      run("hcw 2\nhcd 0\nc\nd\nch x 0 0 0 \"\x81\x9B\nf\n"),
      std::string("hcw 2\r\nhcd 0\r\nc\r\nd\r\n") + std::string(stepInfo(Step::kHeadX).label));
}

// A source that changes between the passes, as a file may.
class ShrinkingSource : public ByteSource {
 public:
  std::size_t read(char* to, std::size_t n) override {
    const std::string_view bytes = rewound_ ? "a\n" : "a\nb\nc\n";
    const std::size_t count = std::min(n, bytes.size() - at_);
    std::copy_n(bytes.data() + at_, count, to);
    at_ += count;
    return count;
  }
  void rewind() override {
    rewound_ = true;
    at_ = 0;
  }

 private:
  bool rewound_ = false;
  std::size_t at_ = 0;
};

// A drawing with text items, class and alignment records, dates, markers,
// CR LF and LF, blank runs, and now and then a record that fails.
std::string randomDrawing(std::mt19937& rng, bool failures) {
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
    if (failures && rng() % 300 == 0) {
      input += kFailing[rng() % 4];
    } else if (rng() % 100 == 0) {
      input += "hcw 1" + std::string(5000, ' ') + "2";  // longer than a read of its head
    } else if (rng() % 40 == 0) {
      // A long item, which the workers write in pieces.
      static const char* const kPieces[] = {
          "\201\233", "^o\201\234", "[]", "\201", "\201\240", "ab", " ", "\210\237", "^o", "["};
      input += rng() % 2 ? "ch 4 0 30 0 \"" : "ch 0 0 0 0 \"\201\240";
      for (std::size_t n = rng() % 600; n > 0; --n) input += kPieces[rng() % 10];
    } else {
      input += kItems[rng() % (sizeof kItems / sizeof kItems[0])];
    }
    input += rng() % 3 ? "\n" : "\r\n";
    if (rng() % 50 == 0) input.append(rng() % 200, '\n');
  }
  if (rng() % 2) input += "ch 1 0 9 0 \"\201\233";                 // no line end
  if (rng() % 8 == 0) input.insert(rng() % input.size(), "\x1A");  // the input ends there
  return input;
}

TEST(ExchangeBytesTest, ManyWorkersAnswerAsOne) {
  std::mt19937 rng(23);
  const Parallelism one{std::size_t(-1), 0, 1};
  for (int round = 0; round < 400; ++round) {
    const std::string input = randomDrawing(rng, round % 2 == 1);
    std::string expected;
    {
      StringSink sink(expected);
      exchangeBytes(input, fixedDate({2026, 12, 24}), sink, nullptr, one);
    }
    // Small batches cut into many parts, and parts too small for their
    // dates, which one worker answers again.
    for (const Parallelism many :
         {Parallelism{0, 256, 4, 192, 64}, Parallelism{0, 4096, 3, 1024, 128}}) {
      std::string out;
      {
        StringSink sink(out);
        exchangeBytes(input, fixedDate({2026, 12, 24}), sink, nullptr, many);
      }
      ASSERT_EQ(out, expected) << round << " batch " << many.batch;
    }
  }
  // A clock that cannot be read fails at the first date, as with one.
  const std::string input = randomDrawing(rng, false);
  auto noClock = [](CivilDate&) { return false; };
  std::string expected, out;
  {
    StringSink sink(expected);
    exchangeBytes(input, noClock, sink, nullptr, one);
  }
  {
    StringSink sink(out);
    exchangeBytes(input, noClock, sink, nullptr, Parallelism{0, 256, 4});
  }
  EXPECT_EQ(out, expected);
}

TEST(ExchangeSourceTest, AnInputThatChangesBetweenThePassesIsLost) {
  ShrinkingSource source;
  std::string out;
  StringSink sink(out);
  EXPECT_THROW(exchangeSource(source, 6, fixedDate({2026, 12, 24}), sink), InputLost);
}

// Only the failures of a step become a label; anything else is a fault.
TEST(ExchangeSourceTest, AFaultIsNotDressedAsALabel) {
  struct Faulty : RunObserver {
    void headerRead(const ExchangeHeader&) override {}
    void lineDone(std::size_t, std::string_view, const TextState&, const ItemResult&) override {
      throw std::out_of_range("a bug");
    }
    void failed(int, std::size_t, Step) override {}
  } faulty;
  std::string out;
  StringSink sink(out);
  EXPECT_THROW(exchangeBytes("hq\n", fixedDate({2026, 12, 24}), sink, &faulty), std::out_of_range);
}

}  // namespace
}  // namespace formtext
