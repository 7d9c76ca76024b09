#include "exchange/batch_reader.h"

#include <random>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// Batches of whole lines: together the input to its end, each but the last
// ending at a line end, whatever the lengths of the lines and the batches,
// read ahead or not.
TEST(BatchReaderTest, HandsOutWholeLines) {
  std::mt19937 random(11);
  for (int round = 0; round < 600; ++round) {
    std::string input;
    const int lines = static_cast<int>(random() % 20);
    for (int i = 0; i < lines; ++i) {
      const std::size_t length = random() % 4 == 0 ? random() % 300 : random() % 8;
      input.append(length, 'a' + static_cast<char>(i % 26));
      input += random() % 3 == 0 ? "\r\n" : "\n";
    }
    if (random() % 2 == 0) input += "tail";
    MemorySource first(input);
    LineReader passOne(first, input.size(), 64);
    for (std::string_view line; passOne.next(line);) {
    }
    MemorySource source(input);
    BatchReader reader(source, input.size(), passOne.longestLine(), 1 + random() % 200);
    std::string joined;
    for (std::string_view batch; !(batch = reader.advance()).empty();) {
      ASSERT_TRUE(batch.ends_with('\n') || joined.size() + batch.size() == input.size())
          << "round " << round;
      joined += batch;
      if (random() % 2 == 0) reader.readAhead();  // now; else advance reads it
    }
    EXPECT_EQ(joined, input) << "round " << round;
    EXPECT_EQ(reader.inputSize(), input.size());
    EXPECT_FALSE(reader.endedEarly());
  }
}

TEST(BatchReaderTest, EndsWhereTheInputEnds) {
  auto batches = [](std::string_view input, std::size_t limit, std::size_t longest) {
    MemorySource memory(input);
    BatchReader reader(memory, limit, longest, 4);
    std::string joined;
    for (std::string_view batch; !(batch = reader.advance()).empty();) joined += batch;
    return std::make_tuple(joined, reader.inputSize(), reader.endedEarly());
  };
  EXPECT_EQ(batches("ab\ncd\x1A"
                    "ef\n",
                    9, 3),
            std::make_tuple(std::string("ab\ncd"), std::size_t{5}, false));
  EXPECT_EQ(batches("ab\ncd\nef\n", 5, 3),
            std::make_tuple(std::string("ab\ncd"), std::size_t{5}, false));
  EXPECT_EQ(batches("ab\ncd", 9, 3), std::make_tuple(std::string("ab\ncd"), std::size_t{5}, true));
  // A line longer than the reader holds ends the batches.
  const std::string grown = "ab\n" + std::string(40, 'x') + "\n";
  MemorySource memory(grown);
  BatchReader reader(memory, 44, 3, 4);
  EXPECT_EQ(reader.advance(), "ab\n");
  EXPECT_FALSE(reader.tooLong());
  EXPECT_EQ(reader.advance(), "");
  EXPECT_TRUE(reader.tooLong());
}

}  // namespace
}  // namespace formtext
