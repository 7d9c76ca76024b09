// Black-box cases: each runs the real tool, started by the command in
// FORMTEXT_TOOL, in a fresh directory on real files, and compares the bytes
// of r_temp.txt. Cases are written in UTF-8 for reading and converted to
// code page 932 before the tool sees them.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_files.h"

namespace {

using namespace formtext_test;

std::string localDateText() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return std::to_string(parts.tm_year + 1900) + "-" + std::to_string(parts.tm_mon + 1) + "-" +
         std::to_string(parts.tm_mday);
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out.append(piece);
  return out;
}

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  return out.append(text.substr(start));
}

// An answer with each date that the iso style writes, "[2027-1-3]", as
// "[date]": the answers of two runs that a midnight may part compare so.
std::string undated(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t open = text.find('['); open != std::string_view::npos;
       open = text.find('[', open + 1)) {
    const std::size_t close = text.find(']', open);
    if (close == std::string_view::npos) break;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    if (inside.empty() || std::count(inside.begin(), inside.end(), '-') != 2 ||
        inside.find_first_not_of("0123456789-") != std::string_view::npos)
      continue;
    out.append(text.substr(start, open - start)).append("[date]");
    start = open = close;
    ++start;
  }
  return out.append(text.substr(start));
}

// Now by the C library's clock, which the tool reads too (a fake clock
// included), as a file time: no test counts on the file system's clock.
fs::file_time_type libraryClockNow() {
  return std::chrono::file_clock::from_sys(
      std::chrono::system_clock::from_time_t(std::time(nullptr)));
}

struct ToolRun {
  int status = -1;
  std::string console;  // stdout and stderr together
  std::string output;   // r_temp.txt
  bool outputExists = false;
};

class BlackBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(commandFromEnv("FORMTEXT_TOOL", tool_))
        << "FORMTEXT_TOOL names the command to test";
    ASSERT_FALSE(temp_.path().empty());
    root_ = temp_.path();
    dir_ = root_ / "work";
    fs::create_directory(dir_);
  }

  void input(std::string_view bytes) { writeFile(dir_ / "jwc_temp.txt", bytes); }

  // The names of the temporary files in the work folder.
  std::vector<std::string> temporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Runs the tool; without keepOutput, an r_temp.txt of an earlier run is
  // removed first, so that it cannot pass for this run's answer.
  ToolRun run(bool keepOutput = false) {
    if (!keepOutput) fs::remove(dir_ / "r_temp.txt");
    const int status = runIn(dir_, tool_, root_ / "console");
    // The tool's temporary file never stays behind, whatever the run did.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "jwc_temp.txt" || name == "r_temp.txt") << "left behind: " << name;
    }
    ToolRun result;
    result.status = status;
    result.console = readFile(root_ / "console");
    result.outputExists = fs::is_regular_file(dir_ / "r_temp.txt");
    if (result.outputExists) result.output = readFile(dir_ / "r_temp.txt");
    return result;
  }

  // Runs on input and expects output, with {today} standing for today's
  // local date (taken before and after, in case the run spans midnight).
  void expectOutput(std::string_view in, std::string_view expected) {
    input(in);
    std::string before = localDateText();
    ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.console, "");
    ASSERT_TRUE(result.outputExists);
    std::string want = replaced(std::string(expected), "{today}", before);
    if (result.output != want) {
      want = replaced(std::string(expected), "{today}", localDateText());
    }
    if (want.size() < 4096) {
      EXPECT_EQ(result.output, want);
    } else {  // show where they part, not megabytes of bytes
      auto diff =
          std::mismatch(want.begin(), want.end(), result.output.begin(), result.output.end());
      EXPECT_TRUE(result.output == want)
          << "sizes " << result.output.size() << " and " << want.size()
          << ", first difference at byte " << (diff.first - want.begin());
    }
  }

  TempDir temp_;
  std::string tool_;
  fs::path root_, dir_;
};

const char* const kHeader = "hp1ch 3.4 10\nhcw 2 3 4\nhcd 0.5 1 1.5\n";

TEST_F(BlackBoxTest, TypicalRun) {
  expectOutput(sj(std::string(kHeader) + "cn1\ncc0\nch 0 0 20 0 \"○A○B\n"),
               sj("hp1ch 3.4 10\r\nhcw 2 3 4\r\nhcd 0.5 1 1.5\r\ncn1\r\ncc0\r\n"
                  "ch 0 0 20 0 \"○^o●A○B\r\n"));
}

TEST_F(BlackBoxTest, LinesPassThroughAndHqIsAnswered) {
  expectOutput("hq\na\n\nhq \nhqx\ndrawing 1 2 3",
               "hd\r\na\r\n\r\nhq \r\nhqx\r\ndrawing 1 2 3\r\n");
}

TEST_F(BlackBoxTest, LineEndsAreOurOwn) {
  expectOutput("a\r\nb\r\n", "a\r\nb\r\n");
  expectOutput("a\nb\n", "a\r\nb\r\n");
  expectOutput("a\rb\r\r\nc\r", "a\rb\r\r\nc\r\r\n");
  expectOutput(
      "a\nb\x1A"
      "c\nd\n",
      "a\r\nb\r\n");
  expectOutput(
      "\x1A"
      "a\n",
      "");
  expectOutput(std::string("x\0y\n", 4), std::string("x\0y\r\n", 5));
}

TEST_F(BlackBoxTest, NoInputFileGivesAnEmptyOutput) {
  ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, "");
  EXPECT_TRUE(result.outputExists);
  EXPECT_EQ(result.output, "");
}

TEST_F(BlackBoxTest, InputThatIsADirectoryGivesAnEmptyOutput) {
  fs::create_directory(dir_ / "jwc_temp.txt");
  ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(result.output, "");
}

TEST_F(BlackBoxTest, OutputThatCannotBeWrittenIsLostSilently) {
  input("hq\n");
  fs::create_directory(dir_ / "r_temp.txt");
  ToolRun result = run(/*keepOutput=*/true);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, "");
  EXPECT_TRUE(fs::is_directory(dir_ / "r_temp.txt"));
}

TEST_F(BlackBoxTest, AnOldOutputIsReplaced) {
  // Small and large earlier answers, removed as the run starts, by small
  // and large answers.
  const std::string large = repeated("lg 1 2 3 4\n", 300'000);
  for (const std::size_t old : {std::size_t{17}, std::size_t{3} << 20}) {
    for (const std::string& in : {std::string("hq\n"), large}) {
      writeFile(dir_ / "r_temp.txt", std::string(old, 'o'));
      input(in);
      ToolRun result = run(/*keepOutput=*/true);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.output, in == large ? repeated("lg 1 2 3 4\r\n", 300'000) : "hd\r\n")
          << old << " " << in.size();
    }
  }
}

TEST_F(BlackBoxTest, AnEarlierAnswerGivesWayAndNoFileItNamesIsWritten) {
  // Nothing of a longer earlier answer stays past the new one; a file that
  // r_temp.txt is only another name for, or a link to, keeps its bytes, and
  // r_temp.txt becomes a file of its own.
  const bool wine = std::getenv("FORMTEXT_UNDER_WINE") != nullptr;
  const fs::path outside = root_ / "outside.txt";
  const std::string theirs = std::string(2 << 20, 'x') + "not the tool's\n";
  const struct {
    const char* name;
    bool onWine;  // Wine follows a link, as no Windows program meets one
    std::function<void()> make;
  } table[] = {
      {"a longer earlier answer", true,
       [&] { writeFile(dir_ / "r_temp.txt", std::string(3 << 20, 'o')); }},
      {"another name of a file", true,
       [&] {
         writeFile(outside, theirs);
         fs::create_hard_link(outside, dir_ / "r_temp.txt");
       }},
      {"a link", false,
       [&] {
         writeFile(outside, theirs);
         fs::create_symlink(outside, dir_ / "r_temp.txt");
       }},
  };
  const std::string large = repeated("lg 1 2 3 4\n", 100'000);
  for (const auto& row : table) {
    if (wine && !row.onWine) continue;
    for (const std::string& in : {std::string("hq\n"), large}) {
      SCOPED_TRACE(std::string(row.name) + ", input of " + std::to_string(in.size()));
      fs::remove(dir_ / "r_temp.txt");
      fs::remove(outside);
      row.make();
      input(in);
      const ToolRun result = run(/*keepOutput=*/true);
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(result.output == (in == large ? replaced(in, "\n", "\r\n") : "hd\r\n"));
      EXPECT_FALSE(fs::is_symlink(dir_ / "r_temp.txt"));
      if (fs::exists(outside)) {
        EXPECT_TRUE(readFile(outside) == theirs);
      }
    }
  }
}

TEST_F(BlackBoxTest, AReadOnlyOldAnswerIsReplaced) {
  // The host must never read an earlier run's answer: a read-only mark does
  // not keep the tool's own exchange file. Root may write any file, so where
  // the test runs as root the tool runs as nobody, for whom the mark holds
  // (under Wine, whose prefix is root's, it cannot).
  if (geteuid() == 0 && std::getenv("FORMTEXT_UNDER_WINE") == nullptr) {
    tool_ = "setpriv --reuid=65534 --regid=65534 --clear-groups " + tool_;
    fs::permissions(root_, fs::perms::all);
    fs::permissions(dir_, fs::perms::all);
  }
  writeFile(dir_ / "r_temp.txt", "old old old old\r\n");
  fs::permissions(dir_ / "r_temp.txt",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  input("hq\n");
  ToolRun result = run(/*keepOutput=*/true);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "hd\r\n");
}

TEST_F(BlackBoxTest, FailuresLeaveNoTemporaryFile) {
  // A missing input, a failure and a run that writes nothing else: the
  // check in run() sees the folder after each.
  EXPECT_EQ(run().output, "");
  input("hp1ch x\n");
  EXPECT_EQ(run().output, sj("クリック位置把握"));
}

// Another program holds a file for a moment without any sharing, as a
// virus scanner does: formtext waits for it and then answers this run.
// Windows only: the helper that holds the file is a Windows program.
class HeldFileTest : public BlackBoxTest {
 protected:
  void SetUp() override {
    BlackBoxTest::SetUp();
    if (!commandFromEnv("FORMTEXT_HOLD_FILE", hold_)) GTEST_SKIP() << "Windows only";
  }

  // Starts the helper in the background and returns once it holds name;
  // with sharing, others may read and write it meanwhile.
  void hold(const char* name, int ms, const char* sharing = "") {
    const fs::path ready = root_ / "held";
    fs::remove(ready);
    std::string command = "cd '" + dir_.string() + "' && " + hold_ + " " + name + " " +
                          std::to_string(ms) + " ../held " + sharing + " >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int i = 0; i < 400 && !fs::exists(ready); ++i) {
      std::string wait = "sleep 0.05";
      std::system(wait.c_str());
    }
    ASSERT_TRUE(fs::exists(ready)) << "the helper did not start";
  }

  std::string hold_;
};

TEST_F(HeldFileTest, AHeldAnswerIsReplacedOnceReleased) {
  writeFile(dir_ / "r_temp.txt", "old old old old\r\n");
  input("hq\n");
  hold("r_temp.txt", 700);
  ToolRun result = run(/*keepOutput=*/true);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "hd\r\n");
}

// Held longer than formtext waits, and shared for writing but not for
// replacing, the answer is written into it: whole.
TEST_F(HeldFileTest, AnAnswerHeldTooLongIsWrittenInPlace) {
  writeFile(dir_ / "r_temp.txt", "old old old old old old old old old old\r\n");
  input("hq\nlg 1 2\n");
  hold("r_temp.txt", 6000, "write");
  ToolRun result = run(/*keepOutput=*/true);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "hd\r\nlg 1 2\r\n");
}

TEST_F(HeldFileTest, AHeldInputIsReadOnceReleased) {
  input("hq\n");
  hold("jwc_temp.txt", 700);
  ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "hd\r\n");
}

TEST_F(BlackBoxTest, FailuresEndWithTheirLabel) {
  const struct {
    const char* name;
    std::string input, expected;
  } table[] = {
      {"click record", "a\nhp1ch x\nb\n", sj("クリック位置把握")},
      {"click record without x", "hp1ch\n", sj("クリック位置把握")},
      {"fifth line", "hcw 2\nhcd 0\nc\nd\nch x 0 0 0 \"○\nf\n",
       sj("hcw 2\nhcd 0\nc\nd\n先頭のx座標を把握")},
      {"head x word 3", std::string(kHeader) + "ch 0 0 x 0 \"□\n",
       sj(std::string(kHeader) + "先頭のx座標を把握")},
      {"no width table", "ch 0 0 0 0 \"□\n", sj("文字幅と文字間隔を把握")},
      {"class without entry", std::string(kHeader) + "cn7\nch 0 0 0 0 \"□\n",
       sj(std::string(kHeader) + "cn7\n" + "文字幅と文字間隔を把握")},
      {"class record cn alone", std::string(kHeader) + "cn\nch 0 0 0 0 \"○\n",
       sj(std::string(kHeader) + "cn\n" + "文字幅と文字間隔を把握")},
      {"table entry", "hcw 2 x\nhcd 1 1\ncn2\nch 0 0 0 0 \"○\n",
       sj("hcw 2 x\nhcd 1 1\ncn2\n文字幅と文字間隔を把握")},
      {"cn0 record", "cn0 x 0 1\nch 0 0 0 0 \"○\n", sj("cn0 x 0 1\n文字幅と文字間隔を把握")},
      {"alignment first", "cc\nhq\n", sj("文字間隔を配列に回収")},
      {"alignment after a plain line", "hq\ncc+\n", sj("hd\n") + sj("ch||cvサーチ")},
      {"alignment after an item without glyphs", "ch 0 0 0 0 \"a\ncc \n",
       sj("ch 0 0 0 0 \"a\nch発見→○か●がある？")},
      {"alignment after an item with glyphs", std::string(kHeader) + "ch 0 0 0 0 \"a□\nccx\n",
       sj(std::string(kHeader) + "ch 0 0 0 0 \"a■\n" + "文字列結合")},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    expectOutput(sj(row.input), replaced(row.expected, "\n", "\r\n"));
  }
}

TEST_F(BlackBoxTest, EmptyBracketsGetTodaysDate) {
  expectOutput("ch 0 0 0 0 \"from [] to []\nch 0 0 0 0 \"[]\nhq []\n",
               "ch 0 0 0 0 \"from [{today}] to [{today}]\r\n"
               "ch 0 0 0 0 \"[{today}]\r\nhq []\r\n");
  // ー] is a character and a bracket: no pair, no date.
  expectOutput(sj("ch 0 0 0 0 \"ー]\n"), sj("ch 0 0 0 0 \"ー]\r\n"));
}

TEST_F(BlackBoxTest, FormsAcrossAFile) {
  std::string in = std::string(kHeader) +
                   "cn1\ncc1\n"
                   "cv 10 0 20 0 \"○^o●A○B\n"  // head 0: hit first ○
                   "cn0 2 x 0\ncc2\n"
                   "ch 13.4 0 10 0 \"□x■\n"  // head 3.4, click misses
                   "ch 0 0 0 0 \"●^o●B\n"    // ● alone: no form
                   "ch 0 0 0 0 \"／o●□\n";   // ／ is no marker; ● at 3 is hit
  std::string out = std::string(kHeader) +
                    "cn1\ncc1\n"
                    "cv 10 0 20 0 \"○^o●A○B\n"
                    "cn0 2 x 0\ncc2\n"
                    "ch 13.4 0 10 0 \"□x■\n"
                    "ch 0 0 0 0 \"●^o●B\n"
                    "ch 0 0 0 0 \"／o○^o●□\n";
  expectOutput(sj(in), replaced(sj(out), "\n", "\r\n"));
}

TEST_F(BlackBoxTest, NumbersReadAlikeOnEveryPlatform) {
  // The check box stands at x, the click at c: the box flips exactly when
  // c > x, so each row shows how both numbers were read.
  const struct {
    const char* click;
    const char* x;
    bool flips;
  } table[] = {
      {"0x1p-1074", "0", true},  // the smallest subnormal is above 0
      {"0e-400", "0", false},
      {"1e", "0.99", true},
      {"1e", "1", false},
      {"0x", "-0.5", true},
      {"0x", "0", false},
      {"0X1.8p1", "2.9999", true},
      {"0X1.8p1", "0x3", false},
      {"0.1", "0.09999999999999999", true},
      {"0.30000000000000004", "0.3", true},
      {"  +12.5mm", "12.49", true},
      {"12,5", "12", false},
      {"inf", "1e308", true},
      {"-INFINITY", "-1e308", false},
      {"nan", "-inf", false},
      {"NaN(x_1)", "0", false},
      {"1", "nan", false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.click) + " > " + row.x);
    std::string records = std::string("hp1ch ") + row.click + "\nhcw 2\nhcd 0\n";
    std::string item = std::string("ch ") + row.x + " 0 0 0 \"";
    expectOutput(records + item + "\x81\xA0\n", replaced(records, "\n", "\r\n") + item +
                                                    (row.flips ? "\x81\xA1\r\n" : "\x81\xA0\r\n"));
  }
  for (const char* click : {"1e-400", "1e999", "-0x1p99999", "x", "+-1"}) {
    SCOPED_TRACE(click);
    expectOutput(std::string("hp1ch ") + click + "\n", sj("クリック位置把握"));
  }
}

TEST_F(BlackBoxTest, TrailingLeadBytesStayAsTheyAre) {
  expectOutput(std::string(kHeader) + "ch 0 0 0 0 \"\x81\xA0\x81\n\x81",
               std::string("hp1ch 3.4 10\r\nhcw 2 3 4\r\nhcd 0.5 1 1.5\r\n") +
                   "ch 0 0 0 0 \"\x81\xA1\x81\r\n\x81\r\n");
}

TEST_F(BlackBoxTest, LongTextItem) {
  // 200000 characters: a check box at the start, the click far right, so
  // the last radio button, at the end, is selected.
  std::string body;
  for (int i = 0; i < 50000; ++i) body += "□a[]○";
  std::string in = "hp1ch 1e9\nhcw 2\nhcd 0\nch 0 0 0 0 \"" + body + "\n";
  std::string stamped = replaced(body, "[]", "[{today}]");
  stamped.replace(stamped.size() - 3, 3, "○^o●");
  std::string out = "hp1ch 1e9\nhcw 2\nhcd 0\nch 0 0 0 0 \"" + stamped + "\n";
  expectOutput(sj(in), replaced(sj(out), "\n", "\r\n"));
}

// Hostile files: whatever the input, status 0, nothing printed, and the
// output that the rules give.
TEST_F(BlackBoxTest, HostileEmptyFileAndOddBytes) {
  expectOutput("", "");
  // Every byte value but LF and 0x1A, on a plain line and in a text item;
  // the glyph after them still starts a character, so the click flips it.
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n' && b != 0x1A) bytes += static_cast<char>(b);
  }
  expectOutput("zz" + bytes + "\n", "zz" + bytes + "\r\n");
  std::string header = "hp1ch 1e9\nhcw 2\nhcd 0\n";
  expectOutput(header + "ch 0 0 0 0 \"" + bytes + "\x81\xA0\n",
               replaced(header, "\n", "\r\n") + "ch 0 0 0 0 \"" + bytes + "\x81\xA1\r\n");
}

TEST_F(BlackBoxTest, HostileLargeInputs) {
  expectOutput(std::string(10'000'000, '\n'), repeated("\r\n", 10'000'000));

  // One 64 MB text item of glyphs, two-byte characters and markers; the
  // click lies right of everything, so the last glyph flips.
  std::string body = repeated(
      "\x81\xA0\x88\x9F"
      "a^o\x81\x9C\x81\x9B",
      6'710'886);
  std::string flat = repeated(
      "\x81\xA0\x88\x9F"
      "a\x81\x9B",
      6'710'886);
  flat.replace(flat.size() - 2, 2, "\x81\x9B^o\x81\x9C");
  std::string header = "hp1ch 1e18\nhcw 2\nhcd 0.5\n";
  std::string out = replaced(header, "\n", "\r\n");
  expectOutput(header + "ch 0 0 0 0 \"" + body + "\n", out + "ch 0 0 0 0 \"" + flat + "\r\n");

  // A hundred thousand dates and markers in one item.
  expectOutput(header + "ch 0 0 0 0 \"" + repeated("[]^o\x81\x9C", 100'000) + "\x81\xA0\n",
               out + "ch 0 0 0 0 \"" + repeated("[{today}]", 100'000) + "\x81\xA1\r\n");
}

TEST_F(BlackBoxTest, HostileNumbers) {
  const std::string big = "1" + std::string(999, '0');
  const std::string tiny = "0." + std::string(999, '0') + "1";
  const std::string one = std::string(999, '0') + "1";
  const std::string label = sj("クリック位置把握");
  expectOutput("hp1ch " + big + "\n", label);
  expectOutput("hp1ch " + tiny + "\n", label);
  expectOutput("hp1ch 1e99999999999999999999\n", label);
  // A thousand digits that read: the click at 1 hits the box at 0.
  std::string item =
      "hp1ch " + one + "\nhcw 2\nhcd 0\nch 0." + std::string(300, '0') + "1 0 0 0 \"";
  expectOutput(item + "\x81\xA0\n", replaced(item, "\n", "\r\n") + "\x81\xA1\r\n");
  // nan and inf in every number field read without failing; the box's left
  // x comes out nan (or 1e308, the click itself), so nothing flips.
  for (const char* value : {"nan", "inf", "-inf", "1e308"}) {
    SCOPED_TRACE(value);
    std::string v = value;
    std::string rec = "hp1ch " + v + "\nhcw " + v + "\nhcd " + v + "\ncn0 " + v + " 0 " + v +
                      "\nch " + v + " 0 " + v + " 0 \"\x81\xA0\n";
    std::string expected = replaced(rec, "\n", "\r\n");
    expectOutput(rec, expected);
  }
}

// Today's date in each style, written here from the styles' rules alone.
std::string styledToday(std::string_view style) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const int y = t.tm_year + 1900, m = t.tm_mon + 1, d = t.tm_mday;
  auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  const std::string ym = std::to_string(y), mm = std::to_string(m), dd = std::to_string(d);
  if (style == "iso") return ym + "-" + mm + "-" + dd;
  if (style == "iso-padded") return ym + "-" + two(m) + "-" + two(d);
  if (style == "slash") return ym + "/" + mm + "/" + dd;
  if (style == "slash-padded") return ym + "/" + two(m) + "/" + two(d);
  if (style == "kanji") return sj(ym + "年" + mm + "月" + dd + "日");
  // This session's days are all in 令和, which began on 2019-05-01.
  const int year = y - 2018;
  if (style == "wareki")
    return sj("令和" + (year == 1 ? std::string("元") : std::to_string(year)) + "年" + mm + "月" +
              dd + "日");
  return "R" + std::to_string(year) + "." + mm + "." + dd;  // wareki-short
}

// The click half a unit right of the button that follows "[" date "]".
std::string clickRightOf(const std::string& date) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < date.size(); ++characters) {
    const auto c = static_cast<unsigned char>(date[i]);
    i += (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
  }
  const double button =
      4.0 + static_cast<double>(date.size()) + 3.0 + static_cast<double>(characters);
  return std::to_string(button + 0.5);
}

// Each style fills "[]", and the glyph right of the date is hit only where
// the date's bytes and characters both count: the box before the date at
// 0, "[" date "]", then the button. With width 2 and spacing 1, the button
// stands at (4 + B) + (3 + C) for a date of B bytes and C characters, and
// the click lies half a unit right of it.
TEST_F(BlackBoxTest, EveryDateStyleFillsTheBrackets) {
  auto runStyled = [&](const char* style, const std::string& date) {
    const std::string plain = tool_;
    tool_ =
        copyWithSettings(plain, root_ / "bin", std::string("[date]\r\nstyle = ") + style + "\r\n");
    input("hp1ch " + clickRightOf(date) + "\nhcw 2\nhcd 1\nch 0 0 0 0 \"\x81\xA0[]\x81\x9B\n");
    ToolRun result = run();
    tool_ = plain;
    return result;
  };
  for (const char* style :
       {"iso", "iso-padded", "slash", "slash-padded", "kanji", "wareki", "wareki-short"}) {
    SCOPED_TRACE(style);
    std::string date;
    ToolRun result;
    // The click is placed by the date's length: a case that spans midnight
    // is run once more, on the one day it then lies in.
    for (int tries = 0; tries < 2; ++tries) {
      date = styledToday(style);
      result = runStyled(style, date);
      if (styledToday(style) == date) break;
    }
    const std::string click = clickRightOf(date);
    const std::string head = "hp1ch " + click + "\r\nhcw 2\r\nhcd 1\r\nch 0 0 0 0 \"\x81\xA0[";
    EXPECT_EQ(result.output, head + date + "]\x81\x9B^o\x81\x9C\r\n");
  }
  // A settings file that cannot be used is as none.
  const std::string large = "[date]\nstyle = wareki\n" + std::string(64 << 10, ';');
  for (const std::string& settings :
       {std::string("[date]\nstyle = reiwa\n"), std::string("style = wareki\n"),
        std::string("\xFF\xFE\x00", 3), large, std::string("[date]\nstlye = wareki\n"),
        std::string("[date]\nstyle\xEF\xBC\x9Dwareki\n")}) {
    SCOPED_TRACE(settings.substr(0, 40));
    const std::string plain = tool_;
    tool_ = copyWithSettings(plain, root_ / "bin", settings);
    expectOutput("ch 0 0 0 0 \"[]\n", "ch 0 0 0 0 \"[{today}]\r\n");
    tool_ = plain;
  }
}

// What the host finds after faults that the tool does not control: this
// run's whole answer, or none (or an empty one, where the README says so),
// never an earlier answer, half an answer or a mix, and no temporary file.
class FaultTest : public BlackBoxTest {
 protected:
  void SetUp() override {
    BlackBoxTest::SetUp();
    if (!commandFromEnv("FORMTEXT_FAULTS", faults_)) GTEST_SKIP() << "Linux only";
  }

  // Runs the tool with the fault library and these settings, over an
  // earlier answer that must not survive.
  // With the faults of settings, over an earlier answer unless told not.
  ToolRun runWith(const std::string& settings, bool earlierAnswer = true) {
    if (earlierAnswer) {
      writeFile(dir_ / "r_temp.txt", "an earlier answer\r\n");
    } else {
      fs::remove(dir_ / "r_temp.txt");
    }
    const std::string plain = tool_;
    tool_ = "env " + preload() + " " + settings + " " + plain;
    ToolRun result = run(/*keepOutput=*/true);
    tool_ = plain;
    return result;
  }

  // Runs the tool, with the fault library and these settings, until a
  // SIGKILL after its first write, which leaves its temporary file.
  void killAfterFirstWrite(const std::string& settings = "") {
    const std::string command = "cd '" + dir_.string() + "' && env " + preload() + " " + settings +
                                " FAULT_AT=write:1 FAULT_RAISE=KILL " + tool_ + " >/dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
  }

  // The fault library in front of whatever the tests run under (a fake
  // clock, say), which the tool keeps too.
  std::string preload() const {
    const char* under = std::getenv("LD_PRELOAD");
    return "LD_PRELOAD='" + faults_ +
           (under != nullptr && *under != '\0' ? ":" + std::string(under) : "") + "'";
  }

  std::string faults_;
};

// Three megabytes of drawing, read in several windows.
std::string largeDrawing(char glyph) {
  std::string item =
      std::string("ch 0 0 9 0 \"") + (glyph == 'o' ? "\x81\x9B" : "\x81\xA0") + "[]\n";
  return "hp1ch 1 0\nhcw 2\nhcd 0\n" + repeated("lg 1 2 3 4 1 1\n" + item, 120'000);
}

TEST_F(FaultTest, AnInputThatChangesUnderTheRunGivesNoAnswer) {
  // A drawing larger than a pass's window is read twice, once a pass.
  for (const char* what : {"truncate", "rewrite"}) {
    for (const char* at : {"read:1", "read:2", "rewind", "again:2", "write:1"}) {
      const std::string settings = std::string("FAULT_INPUT=") + what + " FAULT_AT=" + at;
      SCOPED_TRACE(settings);  // after the open, in pass one, between the passes, in pass two
      const std::string original = largeDrawing('o');
      const std::string other = largeDrawing('b');
      ASSERT_EQ(original.size(), other.size());  // the same size, other bytes
      writeFile(root_ / "other.txt", other);
      input(original);
      const ToolRun result =
          runWith(settings + " FAULT_WITH='" + (root_ / "other.txt").string() + "'");
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(result.outputExists);
      EXPECT_EQ(result.output.size(), 0u);
    }
  }
  // A small input, read once for both passes: a change after that read
  // is seen too.
  input("hq\n");
  writeFile(root_ / "other.txt", "hq\nx\n");
  EXPECT_EQ(runWith("FAULT_INPUT=rewrite FAULT_AT=write:1 FAULT_WITH='" +
                    (root_ / "other.txt").string() + "'")
                .output,
            "");
}

TEST_F(FaultTest, AnInputReplacedUnderTheRunGivesNoAnswer) {
  // The run reads the file it opened to the end; the file renamed over its
  // name leaves it without a name, which shows in its change time.
  for (const char* at : {"read:2", "write:1", "rewind", "again:2"}) {
    SCOPED_TRACE(at);
    // A click record at the end, so that the input is read again.
    input(largeDrawing('o') + "hp1ch 2 0\n");
    writeFile(root_ / "other.txt", largeDrawing('b') + "hp1ch 2 0\n");
    const ToolRun result = runWith(std::string("FAULT_INPUT=rename FAULT_AT=") + at +
                                   " FAULT_WITH='" + (root_ / "other.txt").string() + "'");
    EXPECT_TRUE(result.outputExists);
    EXPECT_EQ(result.output.size(), 0u);
  }
}

// What an access, a mode, a second name or a rename away and back changes
// is no change of the bytes: a virus scanner or a backup that looks at the
// input does not cost the click its answer.
TEST_F(FaultTest, AnInputWhoseBytesStayGivesTheWholeAnswer) {
  const std::string drawing = largeDrawing('o');
  for (const std::string& in : {drawing, std::string("hq\n"), drawing + "hp1ch 2 0\n"}) {
    input(in);
    const std::string whole = runWith("").output;
    ASSERT_FALSE(whole.empty());
    for (const char* what : {"touch-access", "chmod", "chmod-same", "link", "rename-back"}) {
      for (const char* at : {"read:1", "read:2", "rewind", "write:1"}) {
        SCOPED_TRACE(std::string(what) + " at " + at + ", input of " + std::to_string(in.size()));
        const fs::path other = root_ / "other-name.txt";
        const ToolRun result = runWith(std::string("FAULT_INPUT=") + what + " FAULT_AT=" + at +
                                       " FAULT_WITH='" + other.string() + "'");
        EXPECT_TRUE(undated(result.output) == undated(whole))
            << "sizes " << result.output.size() << " and " << whole.size();
        fs::permissions(dir_ / "jwc_temp.txt", fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
        fs::remove(other);
      }
    }
  }
}

// On an overlay mount, another program that opens the input for appending
// and writes nothing copies it up to the upper layer: its bytes stay, and
// so does the answer.
TEST_F(FaultTest, AnInputCopiedUpOnAnOverlayGivesTheWholeAnswer) {
  const fs::path lower = root_ / "lower", upper = root_ / "upper", work = root_ / "ovl-work",
                 merged = root_ / "merged";
  for (const fs::path& dir : {lower, upper, work, merged}) fs::create_directory(dir);
  const std::string in = largeDrawing('o');
  writeFile(lower / "jwc_temp.txt", in);
  const std::string mount = "mount -t overlay overlay -o lowerdir='" + lower.string() +
                            "',upperdir='" + upper.string() + "',workdir='" + work.string() +
                            "' '" + merged.string() + "' 2>/dev/null";
  if (geteuid() != 0 || std::system(mount.c_str()) != 0) GTEST_SKIP() << "needs root and overlay";
  ASSERT_EQ(runIn(merged, tool_, root_ / "console"), 0);
  const std::string whole = readFile(merged / "r_temp.txt");
  ASSERT_FALSE(whole.empty());
  EXPECT_FALSE(fs::exists(upper / "jwc_temp.txt"));  // not copied up yet
  const std::string faulty =
      "env " + preload() + " FAULT_INPUT=open-append FAULT_AT=read:2 " + tool_;
  EXPECT_EQ(runIn(merged, faulty, root_ / "console"), 0);
  EXPECT_TRUE(fs::exists(upper / "jwc_temp.txt"));  // copied up during the run
  EXPECT_TRUE(undated(readFile(merged / "r_temp.txt")) == undated(whole));
  std::system(("umount '" + merged.string() + "'").c_str());
}

// Written into r_temp.txt itself (no temporary file can be made), an
// answer that a signal ends is cut to nothing, however far it had got:
// every signal that ends a process and can be caught.
TEST_F(FaultTest, ASignalDuringAnAnswerWrittenInPlaceLeavesItEmpty) {
  const std::string dates = "ch 0 0 0 0 \"" + repeated("[]", 50'000) + "\n";  // six times longer
  for (const std::string& in : {std::string("hq\n"), largeDrawing('o'), dates}) {
    input(in);
    for (const char* signal : {"TERM", "INT", "HUP", "QUIT", "USR1", "ALRM", "XCPU"}) {
      for (const bool earlier : {true, false}) {
        SCOPED_TRACE(std::string(signal) + ", input of " + std::to_string(in.size()));
        const ToolRun result = runWith(
            std::string("FAULT_NO_TEMPORARY=1 FAULT_AT=write:1 FAULT_RAISE=") + signal, earlier);
        EXPECT_NE(result.status, 0);  // ended by the signal
        EXPECT_TRUE(result.outputExists);
        EXPECT_EQ(result.output.size(), 0u);
      }
    }
  }
}

// Written in place, the answer leaves in one write, however much it grew:
// a kill that cannot be caught finds it whole once that write is done.
TEST_F(FaultTest, AnAnswerWrittenInPlaceLeavesInOneWrite) {
  const std::string dates = "ch 0 0 0 0 \"" + repeated("[]", 400'000) + "\n";  // five times longer
  input(dates);
  const std::string whole = runWith("FAULT_NO_TEMPORARY=1").output;
  ASSERT_GT(whole.size(), 4 * dates.size());
  for (const char* at : {"write:1", "write:2"}) {
    SCOPED_TRACE(at);
    const ToolRun result =
        runWith(std::string("FAULT_NO_TEMPORARY=1 FAULT_RAISE=KILL FAULT_AT=") + at);
    EXPECT_TRUE(undated(result.output) == undated(whole)) << result.output.size();
  }
}

// A signal right after the temporary file is made leaves no file of the
// run, and no earlier answer.
TEST_F(FaultTest, ASignalAsTheTemporaryFileIsMadeLeavesNothing) {
  input("hq\n");
  for (const char* signal : {"TERM", "INT", "HUP"}) {
    SCOPED_TRACE(signal);
    const ToolRun result = runWith(std::string("FAULT_AT=temporary FAULT_RAISE=") + signal);
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(result.outputExists);  // run() finds no other file
  }
}

TEST_F(FaultTest, AFullDiskLeavesNoAnswer) {
  for (const std::string& in : {std::string("hq\n"), largeDrawing('o')}) {
    for (const char* limit : {"0", "1", "3", "100000"}) {
      if (in.size() < 100 && std::string_view(limit) == "100000") continue;  // it fits
      SCOPED_TRACE(std::string(limit) + " bytes, input of " + std::to_string(in.size()));
      input(in);
      const ToolRun result = runWith(std::string("FAULT_WRITE_LIMIT=") + limit);
      EXPECT_EQ(result.status, 0);
      EXPECT_FALSE(fs::exists(dir_ / "r_temp.txt"));
    }
  }
  // No room for a new file either: the answer written in place, over the
  // earlier one or into a new r_temp.txt, is cut back to nothing.
  input(largeDrawing('o'));
  for (const bool earlier : {true, false}) {
    const ToolRun result = runWith("FAULT_NO_TEMPORARY=1 FAULT_WRITE_LIMIT=100000", earlier);
    EXPECT_TRUE(result.outputExists);
    EXPECT_EQ(result.output.size(), 0u);
  }
  // With room, the answer is written in place.
  input("hq\n");
  EXPECT_EQ(runWith("FAULT_NO_TEMPORARY=1").output, "hd\r\n");
  EXPECT_EQ(runWith("FAULT_NO_TEMPORARY=1", false).output, "hd\r\n");
}

// A small disk that holds this run's answer only once the earlier answer
// is gone: the run removes it first, so its answer fits, every time.
TEST_F(FaultTest, AnAnswerFitsWhereTheEarlierOneWas) {
  const fs::path small = root_ / "small";
  fs::create_directory(small);
  if (geteuid() != 0 ||
      std::system(
          ("mount -t tmpfs -o size=12m tmpfs '" + small.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "needs root and tmpfs";
  const std::string in =
      "hp1ch 1 0\nhcw 2\nhcd 0\n" + repeated("lg 1 2 3 4 1 1 1 1 1 1 1 1\n", 100'000);
  const std::string answer = replaced(in, "\n", "\r\n");
  for (int round = 0; round < 5; ++round) {
    writeFile(small / "jwc_temp.txt", in);
    writeFile(small / "r_temp.txt", std::string(7 << 20, 'o'));
    EXPECT_EQ(runIn(small, tool_, root_ / "console"), 0);
    EXPECT_TRUE(fs::exists(small / "r_temp.txt")) << round;
    if (fs::exists(small / "r_temp.txt")) {
      EXPECT_TRUE(readFile(small / "r_temp.txt") == answer) << round;
    }
  }
  std::system(("umount '" + small.string() + "'").c_str());
}

TEST_F(FaultTest, AFileSizeLimitLeavesNoAnswer) {
  input(largeDrawing('o'));
  writeFile(dir_ / "r_temp.txt", "an earlier answer\r\n");
  const std::string plain = tool_;
  tool_ = "sh -c 'ulimit -f 64; exec " + plain + "'";
  const ToolRun result = run(/*keepOutput=*/true);
  tool_ = plain;
  EXPECT_EQ(result.status, 0);  // not killed by SIGXFSZ
  EXPECT_FALSE(fs::exists(dir_ / "r_temp.txt"));
}

// A signal midway through the answer (after its second write) removes the
// temporary file, and the earlier answer is gone too: no answer at all.
TEST_F(FaultTest, ATerminatedRunLeavesNoTemporaryFile) {
  input(largeDrawing('o'));
  for (const char* signal : {"TERM", "INT", "HUP"}) {
    SCOPED_TRACE(signal);
    const ToolRun result = runWith(std::string("FAULT_AT=write:2 FAULT_RAISE=") + signal);
    EXPECT_NE(result.status, 0);        // ended by the signal, not by itself
    EXPECT_FALSE(result.outputExists);  // run() finds no other file
  }
}

// Where the folder is read-only, the answer can only be written in place:
// never through a link, and never waiting for a reader. Root may write
// anywhere, so the tool runs as nobody there.
TEST_F(FaultTest, AReadOnlyFolderWritesOnlyARegularFileInPlace) {
  const bool root = geteuid() == 0;
  const std::string plain = tool_;
  if (root) {
    tool_ = "timeout 20 setpriv --reuid=65534 --regid=65534 --clear-groups " + plain;
    fs::permissions(root_, fs::perms::all);
  }
  auto readOnly = [&] {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  };
  auto writable = [&] { fs::permissions(dir_, fs::perms::all); };
  const fs::path outside = root_ / "outside.txt";
  const struct {
    const char* name;
    std::function<void()> make;
  } table[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo((dir_ / "r_temp.txt").c_str(), 0666), 0); }},
      {"a link",
       [&] {
         writeFile(outside, "not the tool's\n");
         fs::create_symlink(outside, dir_ / "r_temp.txt");
       }},
      {"a dangling link", [&] { fs::create_symlink(root_ / "nowhere.txt", dir_ / "r_temp.txt"); }},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    writable();
    fs::remove(dir_ / "r_temp.txt");
    fs::remove(outside);
    input("hq\n");
    row.make();
    readOnly();
    const int status = runIn(dir_, tool_, root_ / "console");
    writable();
    EXPECT_EQ(status, 0) << "it did not end by itself";
    EXPECT_FALSE(fs::exists(root_ / "nowhere.txt"));
    if (fs::exists(outside)) {
      EXPECT_EQ(readFile(outside), "not the tool's\n");
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "r_temp.txt") || fs::is_fifo(dir_ / "r_temp.txt"));
  }
  tool_ = plain;
}

// A leftover temporary file goes only where its run is surely over: a
// file of a run in a container, on another PC writing to the same folder
// or in another Wine prefix names a process id that means nothing here,
// and goes only once it is a day old, a margin no clock skew reaches.
TEST_F(BlackBoxTest, OnlyTemporaryFilesOfRunsSurelyOverAreRemoved) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const auto now = libraryClockNow();
  const struct {
    std::string name;
    std::chrono::minutes age;
    bool stays;
  } table[] = {
      {"r_temp.txt." + dead + "-0.tmp", std::chrono::minutes(0), true},  // no machine named
      {"r_temp.txt." + dead + "-1.tmp", std::chrono::minutes(25 * 60), false},
      {"r_temp.txt.0badf00d-" + dead + "-0.tmp", std::chrono::minutes(0), true},  // another's
      {"r_temp.txt.0badf00d-" + dead + "-1.tmp", std::chrono::minutes(11),
       true},  // its clock ahead
      {"r_temp.txt.0badf00d-" + dead + "-2.tmp", std::chrono::minutes(25 * 60), false},
      {"r_temp.txt.notes", std::chrono::minutes(25 * 60), true},  // not the tool's
  };
  for (const auto& row : table) {
    writeFile(dir_ / row.name, "going on");
    fs::last_write_time(dir_ / row.name, now - row.age);
  }
  input("hq\n");
  runIn(dir_, tool_, root_ / "console");
  for (const auto& row : table) EXPECT_EQ(fs::exists(dir_ / row.name), row.stays) << row.name;
  EXPECT_EQ(readFile(dir_ / "r_temp.txt"), "hd\r\n");
}

// Under Wine each prefix numbers its processes on its own, and has a
// MachineGuid of its own, which tags its runs' temporary files: a run in
// one prefix keeps the other's files and removes its own of a process gone.
TEST_F(BlackBoxTest, AnotherWinePrefixKeepsItsTemporaryFiles) {
  if (std::getenv("FORMTEXT_UNDER_WINE") == nullptr) GTEST_SKIP() << "Wine only";
  const fs::path other = root_ / "prefix";
  const std::string inOther = "WINEPREFIX='" + other.string() + "' ";
  ASSERT_EQ(runIn(root_, inOther + "wineboot -i", root_ / "boot"), 0);
  // The tag of a prefix: FNV-1a of "guid/" and its MachineGuid, in hex.
  auto tagOf = [&](const std::string& prefix) {
    runIn(root_, prefix + "wine reg query 'HKLM\\SOFTWARE\\Microsoft\\Cryptography' /v MachineGuid",
          root_ / "guid");
    const std::string text = readFile(root_ / "guid");
    const std::size_t at = text.find("REG_SZ");
    EXPECT_NE(at, std::string::npos) << text;
    std::string guid = text.substr(at + 6);
    guid.erase(0, guid.find_first_not_of(" \t"));
    guid.erase(guid.find_first_of("\r\n"));
    std::uint32_t hash = 2166136261u;
    for (const char c : "guid/" + guid) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
    return std::string(tag);
  };
  const std::string mine = tagOf(""), theirs = tagOf(inOther);
  ASSERT_NE(mine, theirs);
  // Process 4242 runs in neither prefix.
  const std::string myFile = "r_temp.txt." + mine + "-4242-0.tmp";
  const std::string theirFile = "r_temp.txt." + theirs + "-4242-0.tmp";
  writeFile(dir_ / myFile, "going on");
  writeFile(dir_ / theirFile, "going on");
  input("hq\n");
  EXPECT_EQ(runIn(dir_, inOther + tool_, root_ / "console"), 0);
  EXPECT_TRUE(fs::exists(dir_ / myFile));
  EXPECT_FALSE(fs::exists(dir_ / theirFile));
  EXPECT_EQ(readFile(dir_ / "r_temp.txt"), "hd\r\n");
  EXPECT_EQ(runIn(dir_, tool_, root_ / "console"), 0);
  EXPECT_FALSE(fs::exists(dir_ / myFile));
  std::system((inOther + "wineserver -k >/dev/null 2>&1").c_str());
}

// A leftover of this machine that names the process id of the run itself
// is an earlier process's, which had that id before (as Wine gives ids
// again at once): the run removes it too.
TEST_F(FaultTest, ALeftoverOfAnEarlierProcessOfTheSameIdGoes) {
  input(largeDrawing('o'));
  killAfterFirstWrite();
  ASSERT_EQ(temporaryFiles().size(), 1u);
  const std::string left = temporaryFiles()[0];
  fs::remove(dir_ / left);
  // r_temp.txt.TAG-PID-0.tmp: the same machine, the id of the next run.
  const std::string tag = left.substr(11, 8);
  input("hq\n");
  const std::string same =
      "sh -c 'echo leftover > r_temp.txt." + tag + "-$$-0.tmp; exec " + tool_ + "'";
  EXPECT_EQ(runIn(dir_, same, root_ / "console"), 0);
  EXPECT_TRUE(temporaryFiles().empty());
  EXPECT_EQ(readFile(dir_ / "r_temp.txt"), "hd\r\n");
}

// Two runs on one host name with other process id spaces (here another
// boot id, as another PC or another boot has) keep each other's temporary
// files, even those whose process ids are not running; a run of the same
// space removes a killed run's file at once.
TEST_F(FaultTest, AnotherProcessIdSpaceKeepsItsTemporaryFiles) {
  const fs::path boot = root_ / "boot_id";
  writeFile(boot, "0f0f0f0f-1111-2222-3333-444455556666\n");
  input(largeDrawing('o'));
  const std::string otherBoot = "FAULT_BOOT_ID='" + boot.string() + "'";
  killAfterFirstWrite(otherBoot);
  const std::vector<std::string> left = temporaryFiles();
  ASSERT_EQ(left.size(), 1u) << "the killed run left its file";
  fs::last_write_time(dir_ / left[0], libraryClockNow());  // written just now
  input("hq\n");
  EXPECT_EQ(runIn(dir_, tool_, root_ / "console"), 0);  // this boot's run
  EXPECT_EQ(readFile(dir_ / "r_temp.txt"), "hd\r\n");
  EXPECT_EQ(temporaryFiles(), left);
  const std::string other = "env " + preload() + " " + otherBoot + " ";
  EXPECT_EQ(runIn(dir_, other + tool_, root_ / "console"), 0);  // a run of the other boot
  EXPECT_EQ(readFile(dir_ / "r_temp.txt"), "hd\r\n");
  EXPECT_TRUE(temporaryFiles().empty());
}

// A line of gigabytes that no record changes goes through in bounded
// memory: the input passed through, with CR LF. (Linux: the memory is the
// tool's own there, not Wine's.)
TEST_F(FaultTest, ALineOfGigabytesPassesInBoundedMemory) {
  constexpr std::uintmax_t kSize = std::uintmax_t{2} << 30;
  { std::ofstream(dir_ / "jwc_temp.txt", std::ios::binary); }
  fs::resize_file(dir_ / "jwc_temp.txt", kSize);  // sparse: one line of NUL bytes
  EXPECT_EQ(runIn(dir_, tool_, root_ / "console"), 0);
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 64L << 10) << "KiB at the most";  // kilobytes on Linux
  const fs::path answer = dir_ / "r_temp.txt";
  ASSERT_EQ(fs::file_size(answer), kSize + 2);
  std::ifstream in(answer, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(kSize - 2));
  char tail[4] = {};
  in.read(tail, 4);
  EXPECT_EQ(std::string(tail, 4), std::string("\0\0\r\n", 4));
  in.close();
  fs::remove(answer);
  fs::remove(dir_ / "jwc_temp.txt");
}

// What a run killed without a chance to clean up leaves names this machine:
// the next run removes it at once.
TEST_F(FaultTest, AKilledRunsTemporaryFileGoesWithTheNextRun) {
  input(largeDrawing('o'));
  killAfterFirstWrite();
  const std::vector<std::string> left = temporaryFiles();
  ASSERT_EQ(left.size(), 1u) << "the killed run left its file";
  EXPECT_GT(fs::file_size(dir_ / left[0]), 0u) << "killed after its first write";
  input("hq\n");
  const ToolRun result = run();  // run() finds no file but the two
  EXPECT_EQ(result.output, "hd\r\n");
}

}  // namespace
