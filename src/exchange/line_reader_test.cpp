#include "exchange/line_reader.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace formtext {
namespace {

std::vector<std::string> linesOf(std::string_view input, std::size_t window,
                                 std::size_t limit = std::string_view::npos) {
  MemorySource source(input);
  LineReader reader(source, limit == std::string_view::npos ? input.size() : limit, window);
  std::vector<std::string> lines;
  for (std::string_view line; reader.next(line);) lines.emplace_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReaderTest, LineEndRulesInEveryWindow) {
  const struct {
    std::string_view input;
    Lines lines;
  } table[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r\r\n\n", {"a\rb\r", ""}},
      {"a\r", {"a\r"}},
      {"a\n\x1A"
       "b\n",
       {"a"}},
      {"a\x1A"
       "b\n",
       {"a"}},
      {"\x1A"
       "a",
       {}},
      {std::string_view("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"long line here\r\nx\r\n\r\n", {"long line here", "x", ""}},
  };
  for (std::size_t window : {1u, 2u, 3u, 7u, 64u}) {
    for (const auto& row : table) {
      EXPECT_EQ(linesOf(row.input, window), row.lines) << row.input << " window " << window;
    }
  }
}

// The sweep of forEach gives the lines next gives, in every window.
TEST(LineReaderTest, ForEachAgreesWithNext) {
  std::string input;
  for (int i = 0; i < 500; ++i) {
    input += std::string(static_cast<std::size_t>(i * 7 % 90), i % 3 ? 'x' : 'h');
    input += i % 4 ? "\n" : "\r\n";
  }
  input += "last\r";
  for (std::size_t window : {1u, 5u, 64u, 100u, 4096u}) {
    MemorySource source(input);
    LineReader reader(source, input.size(), window);
    std::vector<std::string> swept;
    reader.forEach([](std::string_view) { return true; },
                   [&swept](std::string_view line) { swept.emplace_back(line); });
    EXPECT_EQ(swept, linesOf(input, window)) << "window " << window;
    EXPECT_EQ(reader.longestLine(), 90u) << "window " << window;  // 88 bytes and CR LF
  }
}

// The sweep hands every line that begins with c or h to each, and the
// others in runs or to each, in order, in every window.
TEST(LineReaderTest, SweepHandsOnEveryLineInOrder) {
  std::mt19937 rng(17);
  static const char kFirst[] = {'c', 'h', 'l', 'x', '\n', '\r'};
  for (int round = 0; round < 300; ++round) {
    std::string input;
    for (std::size_t n = rng() % 60; n > 0; --n) {
      input += kFirst[rng() % sizeof kFirst];
      input += std::string(rng() % 4 == 0 ? rng() % 200 : rng() % 20, 'y');
      input += rng() % 3 ? "\n" : "\r\n";
    }
    if (rng() % 2) input += "cz";
    for (std::size_t window : {8u, 64u, 100u, 4096u}) {
      MemorySource source(input);
      LineReader reader(source, input.size(), window);
      Lines swept;
      reader.sweep(
          'c', 'h', [](std::string_view) { return true; },
          [&swept](std::string_view line) { swept.emplace_back(line); },
          [&swept](std::string_view run) {
            ASSERT_TRUE(run.ends_with('\n'));
            for (std::size_t at = 0; at < run.size();) {
              const std::size_t end = run.find('\n', at);
              std::string_view line = run.substr(at, end - at);
              if (line.ends_with('\r')) line.remove_suffix(1);
              EXPECT_FALSE(line.starts_with('c') || line.starts_with('h')) << line;
              swept.emplace_back(line);
              at = end + 1;
            }
          });
      ASSERT_EQ(swept, linesOf(input, window)) << round << " window " << window;
      MemorySource again(input);
      LineReader exact(again, input.size(), window);
      exact.forEach([](std::string_view) { return true; }, [](std::string_view) {});
      EXPECT_GE(reader.longestLine(), exact.longestLine());
      EXPECT_LE(reader.longestLine(), exact.longestLine() + 63);
    }
  }
}

TEST(LineReaderTest, LongLinesAreKeptWholeOrPassedOver) {
  const std::string input =
      "ch " + std::string(100, 'x') + "\r\nhcw " + std::string(100, '1') + "\nhq\n";
  MemorySource source(input);
  LineReader reader(source, input.size(), 16);
  std::vector<std::string> lines;
  auto keep = [](std::string_view head) { return head.starts_with("hcw"); };
  for (std::string_view line; reader.next(line, keep);) lines.emplace_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "ch " + std::string(13, 'x'));    // its first window
  EXPECT_EQ(lines[1], "hcw " + std::string(100, '1'));  // whole
  EXPECT_EQ(lines[2], "hq");
  EXPECT_EQ(reader.longestLine(), 105u);  // "ch ..." with its CR LF
  EXPECT_EQ(reader.inputSize(), input.size());
}

TEST(LineReaderTest, TheLimitEndsTheInput) {
  EXPECT_EQ(linesOf("ab\ncd\nef\n", 4, 5), (Lines{"ab", "cd"}));
  EXPECT_EQ(linesOf("ab\ncd\nef\n", 4, 0), Lines{});
  MemorySource source("ab\ncd");
  LineReader reader(source, 9, 4);
  for (std::string_view line; reader.next(line);) {
  }
  EXPECT_TRUE(reader.endedEarly());  // the source had less than the limit
  EXPECT_EQ(reader.inputSize(), 5u);
  MemorySource cut(
      "ab\n\x1A"
      "cd");
  LineReader atEof(cut, 6, 4);
  for (std::string_view line; atEof.next(line);) {
  }
  EXPECT_EQ(atEof.inputSize(), 3u);
  EXPECT_FALSE(atEof.endedEarly());
}

}  // namespace
}  // namespace formtext
