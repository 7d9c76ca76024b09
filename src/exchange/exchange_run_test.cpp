#include "exchange/exchange_run.h"

#include <gtest/gtest.h>

#include "exchange/input_lines.h"
#include "exchange/step_label.h"

namespace formtext {
namespace {

std::string run(std::string_view input) {
  std::string out;
  StringSink sink(out);
  exchangeBytes(input, fixedDate({2026, 12, 24}), sink);
  return out;
}

TEST(InputLinesTest, LineEndRules) {
  const struct {
    std::string_view input;
    std::vector<std::string_view> lines;
  } table[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r\r\n\n", {"a\rb\r", ""}},
      {"a\r", {"a\r"}},
      {"a\n\x1A" "b\n", {"a"}},
      {"a\x1A" "b\n", {"a"}},
      {"\x1A" "a", {}},
      {std::string_view("a\0b\n", 4), {std::string_view("a\0b", 3)}},
  };
  for (const auto& row : table) {
    InputLines lines(row.input);
    std::vector<std::string_view> got;
    for (std::string_view line; lines.next(line);) got.push_back(line);
    EXPECT_EQ(got, row.lines) << row.input;
  }
}

TEST(ExchangeBytesTest, WritesEveryLineWithCrLf) {
  EXPECT_EQ(run("hq\na\n\nhq \nhqx"), "hd\r\na\r\n\r\nhq \r\nhqx\r\n");
  EXPECT_EQ(run(""), "");
}

TEST(ExchangeBytesTest, HeaderRecordsHoldForTheWholeFile) {
  // The click and the tables stand after the item; the class record only
  // governs the items after it.
  std::string_view input =
      "ch 0 0 20 0 \"\x81\x9B" "A\x81\x9B" "B\n"
      "cn2\n"
      "ch 0 0 20 0 \"\x81\x9B" "A\x81\x9B" "B\n"
      "hp1ch 3.4 10\nhcw 2 3\nhcd 0.5 1\n";
  EXPECT_EQ(run(input),
            "ch 0 0 20 0 \"\x81\x9B^o\x81\x9C" "A\x81\x9B" "B\r\n"
            "cn2\r\n"
            // class 2: ○ at 0, A at 4, the click at 3.4 still hits the first
            "ch 0 0 20 0 \"\x81\x9B^o\x81\x9C" "A\x81\x9B" "B\r\n"
            "hp1ch 3.4 10\r\nhcw 2 3\r\nhcd 0.5 1\r\n");
}

TEST(ExchangeBytesTest, AFailureEndsTheOutputWithItsLabel) {
  EXPECT_EQ(run("a\nhp1ch x\nb\n"), stepText(Step::kClickRecord));
  EXPECT_EQ(run("hcw 2\nhcd 0\nc\nd\nch x 0 0 0 \"\x81\x9B\nf\n"),
            std::string("hcw 2\r\nhcd 0\r\nc\r\nd\r\n") +
                std::string(stepText(Step::kHeadX)));
}

}  // namespace
}  // namespace formtext
