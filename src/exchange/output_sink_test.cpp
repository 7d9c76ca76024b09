#include "exchange/output_sink.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// What writeLines must write: each line of the run with CR LF, one by one.
std::string lineByLine(std::string_view run) {
  std::string out;
  for (std::size_t at = 0; at < run.size();) {
    const std::size_t end = run.find('\n', at);
    std::string_view line = run.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out.append(line).append("\r\n");
    at = end + 1;
  }
  return out;
}

TEST(OutputSinkTest, RunsOfLinesGetCrLfLineEnds) {
  std::mt19937 rng(19);
  static const char kBytes[] = {'\n', '\n', '\n', '\r', 'a', 'b', ' '};
  for (int round = 0; round < 3000; ++round) {
    // Blank runs, short and long lines, CR LF and LF alone, and bytes after
    // the run that must not be written.
    std::string bytes;
    const int kind = round % 3;
    for (std::size_t n = rng() % 400; n > 0; --n) {
      bytes += kind == 0 ? '\n' : kBytes[rng() % (kind == 1 ? 4 : sizeof kBytes)];
    }
    bytes += '\n';
    const std::size_t size = bytes.size();
    bytes += std::string(64, 'z');
    const std::string_view run(bytes.data(), size);
    std::string expected = "<";
    expected += lineByLine(run);
    expected += '>';
    for (std::size_t capacity : {8u, 200u, 1u << 16}) {
      std::string out;
      {
        StringSink sink(out, capacity);
        sink.write("<");
        sink.writeLines(run, round % 2 ? bytes.size() : size);
        sink.write(">");
      }
      ASSERT_EQ(out, expected) << round << " capacity " << capacity;
    }
  }
}

TEST(OutputSinkTest, SpansAreWrittenToTheirLength) {
  const std::string bytes = "abcdef" + std::string(64, 'z');
  std::string out;
  {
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
