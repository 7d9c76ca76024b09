#include "exchange/exchange_run.h"

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "in_memory.h"
#include "rules_answer.h"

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

// Header records hold for every line wherever they stand, before or after
// the items, and a failure is the one the rules give.
TEST(ExchangeBytesTest, HeaderRecordsHoldWhereverTheyStand) {
  const std::string radio =
      "ch 0 0 20 0 \"\x81\x9B"
      "A\x81\x9B"
      "B[]\n";
  const std::string header = "hp1ch 3.4 10\nhcw 2 3 4\nhcd 0.5 1 1\n";
  const std::string cases[] = {
      header + radio + "cn2\n" + radio + "\n\n" + std::string(200, '\n') + "hq\n",
      // Header records before the first form, after other lines.
      "ch 1 2 3 4 \"[]\nlg 1\n" + header + radio,
      // A state record that fails, first and later.
      "cc\n" + header,
      header + "ch 0 0 0 0 \"x\ncc+\n",
      // Header records after a form: they hold for it all the same.
      radio + header,
      header + radio + "hp1ch 0\n",
      header + "cn3\n" + radio + "hcw 9\n",
      // A failure, and a header record after it that changes what fails.
      header + "cn4\n" + radio + "a\n",
      header + "cn4\n" + radio + "hcw 2\nhcd 1\n",
      header + "cn4\n" + radio + "hp1ch x\n",
      header + "ch x 0 0 0 \"\x81\x9B\nhp1ch x\n",
      // A line longer than the window, and a header record after it.
      header + "ch 0 0 0 0 \"" + std::string(3 << 20, 'a') + "\x81\x9B\nhp1ch 9\n" + radio,
  };
  for (const std::string& input : cases) {
    SCOPED_TRACE(input.substr(0, 80));
    EXPECT_EQ(run(input), answerByTheRules(input, fixedDate({2026, 12, 24})));
  }
  // The oracle is sound: a later click moves the flip, a failure stays.
  const std::string headerOut = "hp1ch 3.4 10\r\nhcw 2 3 4\r\nhcd 0.5 1 1\r\n";
  EXPECT_EQ(run(header + radio + "hp1ch 0\n"), headerOut +
                                                   "ch 0 0 20 0 \"\x81\x9B"
                                                   "A\x81\x9B"
                                                   "B[2026-12-24]\r\nhp1ch 0\r\n");
  EXPECT_EQ(run(header + "cn4\n" + radio + "a\n"),
            headerOut + "cn4\r\n" + std::string(stepInfo(Step::kMetrics).label));
}

// Random drawings of the records the host writes, and of records it does
// not: the tool's answer is the rules' answer, byte for byte, failures and
// their labels included.
TEST(ExchangeBytesTest, RandomDrawingsAnswerAsTheRules) {
  static const char* const kLines[] = {
      "hp1ch 3.4 10",
      "hp1ch 12.75 0",
      "hp1ch x",
      "hp1ch -1e3 0",
      "hp1ch 4 0",
      "hp1ch 2.5 0",
      "hp1ch 0 0",
      "hp1ch 6.5 0",
      "hp1ch 1",
      "hp1ch nan",
      "hcw 2 3 4",
      "hcw  1 2",
      "hcd 0.5 1 1.5",
      "hcd x",
      "cn1",
      "cn2",
      "cn3",
      "cn9",
      "cn0 2 0 0.5",
      "cn0 x 0 1",
      "cn",
      "cn\"x",
      "cc0",
      "cc1",
      "cc2",
      "cc4",
      "cc",
      "cc+",
      "hq",
      "hq ",
      "lg 1 2 3 4",
      "",
      "\r",
      "ch 0 0 20 0 \"",
      "cv 5 0 20 0 \"",
      "ch 1 0 mm 0 \"",
      "ch x 0 0 0 \"",
      "ch 0 0 20 0 ",
  };
  static const char* const kPieces[] = {
      "\x81\x9B", "\x81\x9B^o\x81\x9C", "\x81\xFC", "\x81\x9C", "\x81\xA0", "\x81\xA1",  "[]",
      "\x81[]",   "\x81^o\x81\x9C",     "A",        "\x8A\xBF", " ",        "\x81\x5B]", "^o",
      "\x81"};
  std::mt19937 rng(32);
  for (int round = 0; round < 4000; ++round) {
    // Half of them with tables that read, so that their forms are laid out.
    std::string input = round % 2 == 0 ? "hcw 2 3 4\nhcd 0.5 1 1.5\n" : "";
    for (int n = 1 + static_cast<int>(rng() % 12); n > 0; --n) {
      std::string line = kLines[rng() % (sizeof kLines / sizeof kLines[0])];
      if (line.ends_with('"') || line.ends_with(' ')) {
        for (int k = static_cast<int>(rng() % 7); k > 0; --k)
          line += kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])];
      }
      input += line;
      input += rng() % 4 == 0 ? "\r\n" : "\n";
    }
    if (rng() % 5 == 0) input.pop_back();  // a last line without its line end
    ASSERT_EQ(run(input), answerByTheRules(input, fixedDate({2026, 12, 24}))) << input;
  }
}

// A source that changes between the passes, as a file may.
// Gives one text at the first read, each after it at each rewind.
class ChangingSource : public ByteSource {
 public:
  explicit ChangingSource(std::vector<std::string_view> texts) : texts_(std::move(texts)) {}
  std::size_t read(char* to, std::size_t n) override {
    const std::string_view bytes = texts_[std::min(round_, texts_.size() - 1)];
    const std::size_t count = std::min(n, bytes.size() - at_);
    std::copy_n(bytes.data() + at_, count, to);
    at_ += count;
    return count;
  }
  void rewind() override {
    ++round_;
    at_ = 0;
  }

 private:
  std::vector<std::string_view> texts_;
  std::size_t round_ = 0;
  std::size_t at_ = 0;
};

TEST(ExchangeSourceTest, AnInputThatEndsEarlyOrChangesBetweenThePassesIsLost) {
  // An input larger than a pass's window is read twice; it changes (is
  // cut) at the first read or the second.
  const std::string plain = std::string(100'000, 'a') + "\n";
  const std::string late = "hcw 2 2\nhcd 0 0\nch 0 0 0 0 \"\x81\xa0\n" + plain + "hp1ch 9\n";
  const std::string cut = "hcw 2 2\nhcd 0 0\n";
  const std::vector<std::vector<std::string_view>> cases = {{cut}, {late, cut}};
  for (const auto& texts : cases) {
    ChangingSource source(texts);
    std::string out;
    StringSink sink(out);
    EXPECT_THROW(exchangeSource(source, late.size(), fixedDate({2026, 12, 24}), sink), InputLost)
        << texts.size();
  }
  // Read the same twice, it is answered.
  ChangingSource same({late});
  std::string out;
  {
    StringSink sink(out);
    exchangeSource(same, late.size(), fixedDate({2026, 12, 24}), sink);
  }
  EXPECT_EQ(out, "hcw 2 2\r\nhcd 0 0\r\nch 0 0 0 0 \"\x81\xa1\r\n" + plain.substr(0, 100'000) +
                     "\r\nhp1ch 9\r\n");
  // A small input is read once: the window that pass one filled serves
  // pass two, so a change after that read shows only in the file's
  // identity, which the run checks at its end.
  const std::string small = "hcw 2 2\nhcd 0 0\nch 0 0 0 0 \"\x81\xa0\nhp1ch 9\n";
  ChangingSource once({small, cut});
  std::string answer;
  {
    StringSink sink(answer);
    exchangeSource(once, small.size(), fixedDate({2026, 12, 24}), sink);
  }
  EXPECT_EQ(answer, "hcw 2 2\r\nhcd 0 0\r\nch 0 0 0 0 \"\x81\xa1\r\nhp1ch 9\r\n");
}

// Only the failures of a step become a label; anything else is a fault.
TEST(ExchangeSourceTest, AFaultIsNotDressedAsALabel) {
  struct Faulty : RunObserver {
    void headerRead(const ExchangeHeader&, std::size_t) override {}
    void lineDone(std::size_t, PaddedView, const TextState&, const ItemResult&) override {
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
