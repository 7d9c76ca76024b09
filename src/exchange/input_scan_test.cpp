/*
 * Compares the scan in ranges with a simple one-pass scan on random input, then checks how single
 * lines are fetched by offset. The random generator has a fixed seed, so a failing round number
 * points to the same input on the next run.
 */
#include "exchange/input_scan.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// What the line reader's pass finds, the plain way: the input's end, its
// longest line and where the lines that begin with h start.
struct Plain {
  std::size_t size = 0, longest = 0;
  std::vector<std::size_t> starts;
};

// Lengths count the line end, as InputScan's do: "hx\r\nc" gives longest 4 and one start, 0.
Plain plainScan(std::string_view input) {
  Plain plain;
  // find gives npos when there is no 0x1A, and min turns that into the input's size.
  plain.size = std::min(input.find('\x1A'), input.size());
  for (std::size_t at = 0; at < plain.size;) {
    if (input[at] == 'h') plain.starts.push_back(at);
    const std::size_t lf = input.substr(0, plain.size).find('\n', at);
    const std::size_t next = lf == std::string_view::npos ? plain.size : lf + 1;
    plain.longest = std::max(plain.longest, next - at);
    at = next;
  }
  return plain;
}

TEST(InputScanTest, RangesJoinedFindWhatOneReaderFinds) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    for (int i = static_cast<int>(random() % 40); i > 0; --i) {
      input += "hxc "[random() % 4];
      input.append(random() % 6 == 0 ? random() % 300 : random() % 10, 'h');
      // Without a line end the next piece continues this line, so an 'h' there is no start.
      if (random() % 5 != 0) input += random() % 2 ? "\n" : "\r\n";
    }
    if (random() % 6 == 0 && !input.empty()) input.insert(random() % input.size(), "\x1A");
    // With fewer bytes than parts, limit / parts is 0: all ranges but the last are empty, and the
    // last takes the whole input.
    const std::size_t parts = 1 + random() % 9;
    MemorySource source(input);
    WorkerPool pool(random() % 3);
    const std::optional<InputScan> scan = scanInParts(source, input.size(), 'h', pool, parts);
    const Plain plain = plainScan(input);
    if (!scan) {
      // Only a range with too many such lines gives up.
      EXPECT_GT(plain.starts.size(), 256u / parts) << round;
      continue;
    }
    EXPECT_EQ(scan->size, plain.size) << round;
    EXPECT_EQ(scan->starts, plain.starts) << round;
    EXPECT_GE(scan->longest, plain.longest) << round;
    // The scan reports at least 64 once two line feeds share a block, however short the lines, so
    // only the larger of the two bounds it.
    EXPECT_LE(scan->longest, std::max<std::size_t>(plain.longest, 64)) << round;
  }
}

TEST(InputScanTest, HeaderLinesAreReadWholeOrNotAtAll) {
  const std::string input = "hcw 1 " + std::string(9000, '2') + "\r\nhq 3\r\nhcd 4";
  MemorySource source(input);
  auto isKey = [](std::string_view head) { return head.starts_with("hc"); };
  // The line's 9006 bytes need three reads of up to 4096; the CR is dropped after the last.
  EXPECT_EQ(lineAt(source, 0, input.size(), isKey), "hcw 1 " + std::string(9000, '2'));
  // Offset 9008 follows the first line's CR LF, and 9014 follows the six bytes of "hq 3" with its
  // own.
  EXPECT_EQ(lineAt(source, 9008, input.size(), isKey), std::nullopt);
  EXPECT_EQ(lineAt(source, 9014, input.size(), isKey), "hcd 4");
  EXPECT_EQ(lineAt(source, 9014, 9017, isKey), "hcd");  // the input ends there
}

}  // namespace
}  // namespace formtext
