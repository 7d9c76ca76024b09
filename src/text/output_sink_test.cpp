#include "text/output_sink.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// Pieces of every length around the buffer's size reach the destination
// whole and in order, whatever the buffer holds when they come.
TEST(OutputSinkTest, PiecesReachTheDestinationInOrder) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>('a' + i % 26);
  const std::size_t lengths[] = {0, 1, 5, 63, 64, 65, 99, 100, 101, 250};
  for (std::size_t capacity : {1u, 64u, 100u, 4096u}) {
    std::string out, expected;
    {
      StringSink sink(out, capacity);
      for (int i = 0; i < 60; ++i) {
        const std::string_view piece = std::string_view(bytes).substr(
            static_cast<std::size_t>(i % 7),
            lengths[static_cast<std::size_t>(i) % std::size(lengths)]);
        if (i % 3 == 0) {
          sink.writeLine(piece);
          expected.append(piece).append("\r\n");
        } else {
          sink.write(piece);
          expected.append(piece);
        }
      }
    }
    EXPECT_EQ(out, expected) << capacity;
  }
}

}  // namespace
}  // namespace formtext
