/*
 * Runs sinks whose buffers are smaller than the output through mixed runs of empty lines and short
 * spans, then compares the collected string byte for byte with one built by plain appending.
 */
#include "exchange/output_sink.h"

#include <string>

#include <gtest/gtest.h>

namespace formtext {
namespace {

TEST(OutputSinkTest, EmptyLinesAreCrLfs) {
  // Eight bytes hold four line ends, so the longer runs outgrow that buffer; 200 bytes are exactly
  // 100 line ends.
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
  const std::string bytes = "abcdef" + std::string(64, 'z');
  std::string out;
  {
    // The inner scope matters: the sink flushes in its destructor, so out is complete only after
    // it closes.
    StringSink sink(out, 40);
    for (int i = 0; i < 20; ++i) {
      sink.writeSpan(std::string_view(bytes).substr(0, static_cast<std::size_t>(i % 7)));
      sink.writeLineSpan(std::string_view(bytes).substr(2, 3));
    }
  }
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    expected.append(bytes, 0, static_cast<std::size_t>(i % 7));
    expected += "cde\r\n";
  }
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace formtext
