#include "exchange/exchange_run.h"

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

TEST(ExchangeSourceTest, AnInputThatChangesBetweenThePassesIsLost) {
  ShrinkingSource source;
  std::string out;
  StringSink sink(out);
  EXPECT_THROW(exchangeSource(source, 6, fixedDate({2026, 12, 24}), sink), InputLost);
}

// Only the failures of a step become a label; anything else is a fault.
TEST(ExchangeSourceTest, AFaultIsNotDressedAsALabel) {
  struct Faulty : RunObserver {
    void headerRead(const ExchangeHeader&, std::size_t) override {}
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
