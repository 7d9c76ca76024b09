#include "exchange/line_answer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/line_reader.h"
#include "text/step_failure.h"

namespace formtext {
namespace {

// Lines with kLinePadding readable bytes after them, as a reader gives.
std::string padded(std::string_view lines) {
  std::string bytes(lines);
  bytes.append(kLinePadding, '\0');
  return bytes;
}

// The state after some lines, by their change alone, is the state that
// their records give one by one, from any state before them.
TEST(StateChangeTest, GivesTheStateTheRecordsGiveOneByOne) {
  const std::string_view cases[] = {
      "",
      "lg 1 2\nch 0 0 0 0 \"cn2\n",
      "cn2\n",
      "cc1\ncn0 2 3 4\nx\n",
      "cn3\ncc2\ncn2\ncc4\n",
      "cc2\r\ncn\"not a class\r\ncn",
  };
  for (const std::string_view lines : cases) {
    const std::string bytes = padded(lines);
    const std::string_view view(bytes.data(), lines.size());
    for (const TextState& before : {TextState{}, TextState{"cn0 1 2 3", 2, 7}}) {
      TextState byRecords = before;
      StepLabel label;
      forEachLine(view, [&](std::string_view line) { applyStateRecord(line, byRecords, label); });
      TextState byChange = before;
      stateChangeOf(recordsOf(view, false).stateLines).applyTo(byChange);
      EXPECT_EQ(byChange.classLine, byRecords.classLine) << lines;
      EXPECT_EQ(byChange.classRecords, byRecords.classRecords) << lines;
      EXPECT_EQ(byChange.alignment, byRecords.alignment) << lines;
    }
  }
  const std::string failing = padded("cn1\nccx\n");
  EXPECT_THROW(stateChangeOf(recordsOf(std::string_view(failing.data(), 9), false).stateLines),
               StepFailure);
}

// The one pass over a batch finds its state lines in order, and, only
// where asked to, where the lines up to its last header record end.
TEST(BatchRecordsTest, StateLinesInOrderAndTheEndOfTheLastHeaderRecord) {
  const struct {
    std::string_view lines;
    bool headers;
    std::vector<std::string_view> stateLines;
    std::size_t headersEnd;
  } cases[] = {
      {"ch 0 0 0 0 \"cn\ncn1\r\nlg\ncc2\nc\ncv\n", true, {"cn1", "cc2"}, 0},
      {"hq\nh\ncn2\nhcw 1 2\ncc1\n", true, {"cn2", "cc1"}, 17},
      {"hq\nh\ncn2\nhcw 1 2\ncc1\n", false, {"cn2", "cc1"}, 0},
      {"hcw 1\r\ncc1\r\nhcd 2 3\r\nlg\r\n", true, {"cc1"}, 21},
      {"hcw 1\ncn1\nhcd 2", true, {"cn1"}, 15},  // the last without a line end
      {"cn0 1 2 3", true, {"cn0 1 2 3"}, 0},     // no line end
      {"", true, {}, 0},
  };
  for (const auto& c : cases) {
    const std::string bytes = padded(c.lines);
    const BatchRecords records =
        recordsOf(std::string_view(bytes.data(), c.lines.size()), c.headers);
    EXPECT_EQ(records.stateLines, c.stateLines) << c.lines;
    EXPECT_EQ(records.headersEnd, c.headersEnd) << c.lines;
  }
}

}  // namespace
}  // namespace formtext
