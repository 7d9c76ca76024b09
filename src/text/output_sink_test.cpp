/*
 * Writes through a StringSink with a small buffer and compares the result with a string built by
 * plain appends, so neither flushes nor fixed-size moves may show. Each sink sits in an inner
 * block because its destructor does the last flush, which must come before the comparison.
 */
#include "text/output_sink.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace formtext {
namespace {

TEST(OutputSinkTest, EmptyLinesAreCrLfs) {
  // In 8 bytes the 128-byte move never fits, so each run takes the slow path; in 200 it fits while
  // at most 72 are used.
  for (std::size_t capacity : {8u, 200u}) {
    std::string out;
    {
      StringSink sink(out, capacity);
      for (std::size_t n : {0u, 1u, 7u, 8u, 64u, 100u}) {
        sink.writeEmptyLines(n);
        sink.write("|");
      }
    }
    std::string expected;
    for (std::size_t n : {0u, 1u, 7u, 8u, 64u, 100u}) {
      for (std::size_t i = 0; i < n; ++i) expected += "\r\n";
      expected += '|';
    }
    EXPECT_EQ(out, expected) << capacity;
  }
}

TEST(OutputSinkTest, SpansAreWrittenToTheirLength) {
  // Each kind of span at the lengths around its fixed-size moves, in a
  // buffer that fills now and then; what follows the spans must not show.
  std::string bytes;
  // The furthest span starts at 2 and is 70 long, so its 64 bytes of slack end at 136, within the
  // 140.
  for (int i = 0; i < 140; ++i) bytes += static_cast<char>('a' + i % 26);
  const std::size_t lengths[] = {0, 1, 5, 16, 17, 32, 33, 63, 64, 65, 70};
  std::string out;
  {
    StringSink sink(out, 100);
    for (int i = 0; i < 40; ++i) {
      // Eleven lengths against three starts: 33 rounds meet every pair, and 40 are run.
      const std::size_t n = lengths[static_cast<std::size_t>(i) % std::size(lengths)];
      const std::string_view span = std::string_view(bytes).substr(i % 3, n);
      sink.writeSpan(span.substr(0, std::min<std::size_t>(n, 40)));
      sink.writeSpan(span);
      sink.writeLineSpan(span);
    }
  }
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::size_t n = lengths[static_cast<std::size_t>(i) % std::size(lengths)];
    const std::string span = bytes.substr(static_cast<std::size_t>(i % 3), n);
    expected.append(span, 0, std::min<std::size_t>(n, 40)).append(span).append(span).append("\r\n");
  }
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace formtext
