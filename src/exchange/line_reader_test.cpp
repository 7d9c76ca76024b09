#include "exchange/line_reader.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/output_sink.h"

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

// The lines of forEachSwept with a sweep that takes every line as a
// record, empty ones in blocks counted in blanks.
Lines sweptWithBlanks(const std::string& input, std::size_t window, std::size_t& blanks) {
  MemorySource source(input);
  LineReader reader(source, input.size(), window);
  Lines swept;
  std::string out;
  StringSink sink(out);
  auto each = [&swept](std::string_view line) {
    swept.emplace_back(line);
    return true;
  };
  reader.forEachSwept([](std::string_view) { return true; },
                      [&](const char* base, std::size_t start, std::size_t end) {
                        return sweepLines(
                            base, start, end, [](std::string_view) { return false; }, sink, each,
                            [&](std::size_t n) {
                              blanks += n;
                              swept.insert(swept.end(), n, "");
                            });
                      },
                      each);
  return swept;
}

// The sweep gives the lines next gives, in every window.
TEST(LineReaderTest, TheSweepAgreesWithNext) {
  std::string input;
  for (int i = 0; i < 500; ++i) {
    input += std::string(static_cast<std::size_t>(i * 7 % 90), i % 3 ? 'x' : 'h');
    input += i % 4 ? "\n" : "\r\n";
  }
  input += "last\r";
  for (std::size_t window : {1u, 5u, 64u, 100u, 4096u}) {
    std::size_t blanks = 0;
    EXPECT_EQ(sweptWithBlanks(input, window, blanks), linesOf(input, window))
        << "window " << window;
  }
}

// Pass two's sweep answers each line as it would answer it alone, in every
// window and through every buffer: a line that passes is copied with CR LF,
// any other goes to record, empty lines in blocks to blanks.
TEST(LineReaderTest, TheSweepAnswersEveryLineAsAlone) {
  auto passes = [](std::string_view line) {
    return line.empty() || (line[0] != 'c' && line[0] != 'h');
  };
  std::mt19937 rng(23);
  static const char kFirst[] = {'c', 'h', 'x', '\r', ' ', '\x81'};
  for (int round = 0; round < 400; ++round) {
    std::string input;
    for (std::size_t n = rng() % 40; n > 0; --n) {
      const std::size_t length = rng() % 4 == 0 ? rng() % 300 : rng() % 70;
      std::string line(length, 'a');
      if (length > 0) line[0] = kFirst[rng() % sizeof kFirst];
      if (length > 3 && rng() % 5 == 0) line[length / 2] = '\r';
      input += line;
      input += rng() % 3 == 0 ? "\r\n" : "\n";
      if (rng() % 6 == 0) input += std::string(rng() % 140, '\n');
      if (rng() % 6 == 0) {
        for (std::size_t k = rng() % 80; k > 0; --k) input += "\r\n";
      }
    }
    if (rng() % 2) input += "tail";
    std::string expected;
    for (const std::string& line : linesOf(input, 1 << 20)) {
      expected += passes(line) ? line : "<" + line + ">";
      expected += "\r\n";
    }
    for (std::size_t window : {1u, 5u, 64u, 100u, 4096u}) {
      for (std::size_t capacity : {70u, 333u, 65536u}) {
        MemorySource source(input);
        LineReader reader(source, input.size(), window);
        std::string out;
        {
          StringSink sink(out, capacity);
          auto record = [&sink](std::string_view line) {
            sink.write("<");
            sink.write(line);
            sink.writeLine(">");
            return true;
          };
          reader.forEachSwept([](std::string_view) { return true; },
                              [&](const char* base, std::size_t start, std::size_t end) {
                                return sweepLines(
                                    base, start, end, passes, sink, record,
                                    [&sink](std::size_t n) { sink.writeEmptyLines(n); });
                              },
                              [&](std::string_view line) {
                                if (passes(line)) {
                                  sink.writeLine(line);
                                } else {
                                  record(line);
                                }
                              });
        }
        ASSERT_EQ(out, expected) << "round " << round << " window " << window << " capacity "
                                 << capacity;
      }
    }
  }
}

// 32 CR LF that start a line go to blanks at once, as 64 line feeds do.
TEST(LineReaderTest, BlocksOfCrLfGoToBlanks) {
  // 1000 empty lines as Windows writes them, after a line of 1 to 3 bytes:
  // every whole block of 32 CR LF from a line start goes at once.
  for (const std::string first : {"a", "ab", "abc"}) {
    std::string input = first + "\r\n";
    for (int k = 0; k < 1000; ++k) input += "\r\n";
    std::size_t blanks = 0;
    EXPECT_EQ(sweptWithBlanks(input, 4096, blanks), linesOf(input, 4096)) << first;
    EXPECT_GE(blanks, 900u) << first;
  }
}

// Runs of empty lines go to blanks 64 at a time, and all else to each, in
// order, in every window.
TEST(LineReaderTest, BlocksOfEmptyLinesGoToBlanks) {
  std::mt19937 rng(17);
  for (int round = 0; round < 200; ++round) {
    std::string input;
    for (std::size_t n = rng() % 12; n > 0; --n) {
      input += std::string(rng() % 3 == 0 ? rng() % 300 : rng() % 5, 'y');
      input += std::string(rng() % 200, '\n');
      if (rng() % 3 == 0) input += "\r\n";
      // Empty lines as a Windows host writes them.
      for (std::size_t k = rng() % 4 == 0 ? rng() % 150 : 0; k > 0; --k) input += "\r\n";
    }
    for (std::size_t window : {8u, 64u, 100u, 4096u}) {
      std::size_t blanks = 0;
      ASSERT_EQ(sweptWithBlanks(input, window, blanks), linesOf(input, window))
          << round << " window " << window;
      if (window == 4096 && input.find(std::string(128, '\n')) != std::string::npos) {
        EXPECT_GT(blanks, 0u) << round;
      }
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
