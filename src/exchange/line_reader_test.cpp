/*
 * Checks the line reader against tables and random input, mostly with windows far smaller than the
 * input, so that line ends, long lines and the input's end fall on a window's edge. The sources
 * are strings in memory, and the lines are copied out and compared with those expected. Other
 * checks cover the longest line, the input's size and a second walk over a held window.
 */
#include "exchange/line_reader.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/output_sink.h"

namespace formtext {
namespace {

// The input's lines by plain next(), which keeps long lines whole; without a limit given, the
// input's own size is the limit.
std::vector<std::string> linesOf(std::string_view input, std::size_t window,
                                 std::size_t limit = std::string_view::npos) {
  MemorySource source(input);
  LineReader reader(source, limit == std::string_view::npos ? input.size() : limit, window);
  std::vector<std::string> lines;
  // Each line is copied, as its view lives only until the next call.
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
  // A window of 1 splits every CR LF between two reads and has to grow for longer lines; one of 64
  // holds any row at once, the longest being 21 bytes.
  for (std::size_t window : {1u, 2u, 3u, 7u, 64u}) {
    for (const auto& row : table) {
      EXPECT_EQ(linesOf(row.input, window), row.lines) << row.input << " window " << window;
    }
  }
}

// Lines handed on in pieces join into the lines that the rules cut, in
// every window, whatever falls on the window's edge: a CR of a CR LF, a
// lone CR, a 0x1A, the input's end.
TEST(LineReaderTest, PiecesJoinIntoTheLines) {
  // A fixed seed gives the same inputs on every run, so a failing round can be repeated by its
  // number.
  std::mt19937 rng(29);
  // CR is listed twice, to make CR LF, CR CR LF and lone CRs frequent.
  static const char kBytes[] = {'a', 'b', '\r', '\r', '\n', 'x', '\0'};
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    for (std::size_t n = rng() % 300; n > 0; --n) input += kBytes[rng() % sizeof kBytes];
    // About one round in ten gets a 0x1A somewhere, from before the first byte to after the last.
    if (rng() % 10 == 0) input.insert(rng() % (input.size() + 1), "\x1A");
    for (std::size_t window : {1u, 2u, 3u, 8u, 64u}) {
      MemorySource source(input);
      LineReader reader(source, input.size(), window);
      Lines joined;
      bool inPieces = false;
      reader.forEachLine([](std::string_view) { return LongLine::kInPieces; },
                         [&](std::string_view line) {
                           // A whole line may not come while another is still in pieces.
                           ASSERT_FALSE(inPieces);
                           joined.emplace_back(line);
                         },
                         [&](std::string_view piece, bool first, bool last) {
                           // The first flag must be set exactly when no line is open; the piece
                           // then starts a new entry, and later ones are appended to it.
                           ASSERT_EQ(first, !inPieces);
                           if (first) joined.emplace_back();
                           joined.back().append(piece);
                           inPieces = !last;
                         });
      ASSERT_FALSE(inPieces);
      // The expected lines come from a window of 1 MiB, which holds the input, at most 300 bytes,
      // without growing or cutting a line.
      ASSERT_EQ(joined, linesOf(input, 1 << 20)) << round << " window " << window;
    }
  }
}

// A line passed over uncounted does not make the longest line.
TEST(LineReaderTest, UncountedLinesAreNotTheLongest) {
  // With their LF the lines take 501, 3 and 301 bytes. The first is the longest but uncounted, so
  // 301 is expected.
  const std::string input = std::string(500, 'x') + "\nab\n" + std::string(300, 'y') + "\n";
  MemorySource source(input);
  LineReader reader(source, input.size(), 16);
  auto kind = [](std::string_view first) {
    return first[0] == 'x' ? LongLine::kPassOverUncounted : LongLine::kPassOver;
  };
  for (std::string_view line; reader.next(line, kind);) {
  }
  EXPECT_EQ(reader.longestLine(), 301u);
}

// A window that held the whole input gives its lines once more without
// reading again; one that did not hold it all, or that moved, declines.
TEST(LineReaderTest, AWindowThatHoldsTheInputGivesItAgain) {
  const std::string input = "hq\r\nab\n\nlast";
  for (std::size_t window : {4u, 8u, 64u}) {
    MemorySource source(input);
    LineReader reader(source, input.size(), window);
    Lines first;
    for (std::string_view line; reader.next(line);) first.emplace_back(line);
    // The input has 12 bytes. Windows of 4 and 8 must drop their first bytes to read on, while 64
    // takes everything in one window.
    const bool held = window > input.size();
    ASSERT_EQ(reader.rewindHeld(), held) << window;
    if (!held) continue;
    Lines again;
    for (std::string_view line; reader.next(line);) again.emplace_back(line);
    EXPECT_EQ(again, first);
    // Rewinding makes the held bytes unread again, so the size is back at 12 only after the second
    // walk.
    EXPECT_EQ(reader.inputSize(), input.size());
  }
}

TEST(LineReaderTest, LongLinesAreKeptWholeOrPassedOver) {
  const std::string input =
      "ch " + std::string(100, 'x') + "\r\nhcw " + std::string(100, '1') + "\nhq\n";
  MemorySource source(input);
  LineReader reader(source, input.size(), 16);
  std::vector<std::string> lines;
  // Asked only for a line that fills the window unfinished, so the short "hq" never gets here.
  auto keep = [](std::string_view head) {
    return head.starts_with("hcw") ? LongLine::kWhole : LongLine::kPassOver;
  };
  for (std::string_view line; reader.next(line, keep);) lines.emplace_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "ch " + std::string(13, 'x'));    // its first window
  EXPECT_EQ(lines[1], "hcw " + std::string(100, '1'));  // whole
  EXPECT_EQ(lines[2], "hq");
  // Both long lines come to 105 bytes: 3 + 100 + 2 for the one passed over, 4 + 100 + 1 for the
  // one kept whole.
  EXPECT_EQ(reader.longestLine(), 105u);  // "ch ..." with its CR LF
  EXPECT_EQ(reader.inputSize(), input.size());
}

TEST(LineReaderTest, TheLimitEndsTheInput) {
  // Five bytes end just before the second LF, so "cd" is given as a last line without a line end;
  // a limit of 0 gives no line at all.
  EXPECT_EQ(linesOf("ab\ncd\nef\n", 4, 5), (Lines{"ab", "cd"}));
  EXPECT_EQ(linesOf("ab\ncd\nef\n", 4, 0), Lines{});
  MemorySource source("ab\ncd");
  LineReader reader(source, 9, 4);
  for (std::string_view line; reader.next(line);) {
  }
  EXPECT_TRUE(reader.endedEarly());  // the source had less than the limit
  EXPECT_EQ(reader.inputSize(), 5u);
  // The literal is split because "c" and "d" are hex digits and would be read as part of the \x
  // escape.
  MemorySource cut(
      "ab\n\x1A"
      "cd");
  LineReader atEof(cut, 6, 4);
  for (std::string_view line; atEof.next(line);) {
  }
  // The 0x1A and what follows it are not counted, and an input ended by it has not ended early,
  // though only 3 of the 6 bytes allowed were used.
  EXPECT_EQ(atEof.inputSize(), 3u);
  EXPECT_FALSE(atEof.endedEarly());
}

}  // namespace
}  // namespace formtext
