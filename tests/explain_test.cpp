// Runs the real formtext-explain (named by FORMTEXT_EXPLAIN) on files and
// checks what it says and draws.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <iconv.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "test_files.h"
#include "xml_check.h"

namespace {

using namespace formtext_test;

// What a console program wrote to a redirected stream, as UTF-8: under
// Wine, whose locale the tests set to Japanese, formtext-explain writes in
// the OEM code page, 932, as Windows' own commands do.
std::string fromConsole(std::string bytes) {
  if (std::getenv("FORMTEXT_UNDER_WINE") == nullptr) return bytes;
  iconv_t convert = iconv_open("UTF-8", "CP932");
  if (convert == reinterpret_cast<iconv_t>(-1)) return bytes;  // NOLINT(performance-no-int-to-ptr)
  std::string out(bytes.size() * 3 + 16, '\0');
  char* in = bytes.data();
  char* to = out.data();
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  iconv(convert, &in, &inLeft, &to, &outLeft);
  iconv_close(convert);
  out.resize(out.size() - outLeft);
  return out;
}

class ExplainTest : public ::testing::Test {
 protected:
  // What --forms says of input in the language, and its exit status.
  std::string forms(std::string_view input, const char* language, int& status) {
    writeFile(temp_.path() / "jwc_temp.txt", input);
    status = runIn(temp_.path(), tool_ + " --forms --lang " + language, temp_.path() / "console");
    EXPECT_FALSE(fs::exists(temp_.path() / "r_temp.txt"));
    std::string text = fromConsole(readFile(temp_.path() / "console"));
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  }

  void SetUp() override {
    ASSERT_TRUE(commandFromEnv("FORMTEXT_EXPLAIN", tool_))
        << "FORMTEXT_EXPLAIN names the command to test";
  }

  // The explanation of input (code page 932), and the SVG when asked.
  std::string explain(std::string_view input, std::string* svg = nullptr) {
    writeFile(temp_.path() / "jwc_temp.txt", input);
    std::string command = tool_ + (svg ? " --svg picture.svg" : "");
    EXPECT_EQ(runIn(temp_.path(), command, temp_.path() / "console"), 0);
    EXPECT_FALSE(fs::exists(temp_.path() / "r_temp.txt"));
    if (svg) *svg = readFile(temp_.path() / "picture.svg");
    // A Windows console program ends its lines with CR LF.
    std::string text = fromConsole(readFile(temp_.path() / "console"));
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  }

  TempDir temp_;
  std::string tool_;
};

std::string worked(const char* click) {
  return sj(std::string("hp1ch ") + click + "\nhcw 2\nhcd 0.5\nch 0 0 20 0 \"○A○B\n");
}

TEST_F(ExplainTest, TheWorkedExample) {
  std::string text = explain(worked("3.4"));
  EXPECT_NE(text.find("click x: 3.4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("line 4: ch 0 0 20 0 \"○A○B\n"), std::string::npos) << text;
  EXPECT_NE(text.find("size class cn1, alignment 0 (start): width 2, spacing 0.5"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  head x 0\n"), std::string::npos) << text;
  // The formula only where asked for.
  const std::string plain = tool_;
  tool_ += " --detail";
  EXPECT_NE(explain(worked("3.4")).find("head x 0 = reference x 0 - extent 20 * alignment 0 / 2"),
            std::string::npos);
  tool_ = plain;
  // A whole number is written as one (the default click x, -100000).
  EXPECT_NE(explain(sj("hcw 2\nhcd 0\nch 0 0 0 0 \"○\n")).find("  click x -100000\n"),
            std::string::npos);
  // Each glyph with the zone of clicks that flip it: up to the next glyph's
  // left edge, the last one open to the right.
  EXPECT_NE(text.find("     1  ○  0  glyph  zone (0, 4]  <- hit\n"
                      "     2  A  2.5\n"
                      "     3  ○  4  glyph  zone (4, ...)\n"
                      "     4  B  6.5\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("hit: ○ at x = 0, first character, written ○^o●"), std::string::npos) << text;
  EXPECT_NE(text.find("written: ch 0 0 20 0 \"○^o●A○B"), std::string::npos);

  // On the second button's left edge: not greater, so the first is hit.
  text = explain(worked("4.0"));
  EXPECT_NE(text.find("hit: ○ at x = 0, first character"), std::string::npos) << text;
  text = explain(worked("4.1"));
  EXPECT_NE(text.find("hit: ○ at x = 4, third character"), std::string::npos) << text;
}

// The explanation opens with what the click does, in the user's words:
// each glyph it flips, the dates, where the run stops; the records after.
TEST_F(ExplainTest, OpensWithWhatTheClickDoes) {
  const std::string example = readFile(std::getenv("FORMTEXT_EXAMPLE"));
  std::string text = explain(example);
  const std::string date = text.substr(text.find("gets the date ") + 14, 10);
  EXPECT_EQ(text.find("what this click does (click x = 17.5; 5 text items, 3 of them forms):\n"
                      "  line 7: ○ (eighth character) becomes ○^o●\n"
                      "  line 8: □ (eighth character) becomes ■\n"
                      "  lines 9, 12: [] gets the date " +
                      date.substr(0, date.find('\n')) +
                      "\n(the details of each line, and the records the drawing program wrote, "
                      "follow)\n\nclick x: 17.5\n"),
            0u)
      << text;
  text = explain(sj("hp1ch 1\nhcw 2\nhcd 0\nch 0 0 0 0 \"○^o●A ○B\nlc 1\ncn4\nch 0 0 0 0 \"□\n"));
  EXPECT_EQ(text.find("what this click does (click x = 1; 1 text item, 1 of them a form):\n"
                      "  line 4: ○ (first character) is selected already, so nothing changes\n"
                      "  the run stops at line 7: the drawing program shows \"文字幅と文字間隔を"
                      "把握\", and the text from that line on vanishes\n"),
            0u)
      << text;
  tool_ += " --lang ja";
  text = explain(sj("hp1ch x\nch 0 0 0 0 \"○\n"));
  EXPECT_EQ(text.find("このクリックで変わること（クリック位置 x = なし、文字 0 個のうちフォーム 0 "
                      "個）:\n  最初に読む 1 行目で止まります。作図ソフトには「クリック位置把握」と"
                      "表示され、選んだ文字はどれも図面から消えます\n"),
            0u)
      << text;
}

TEST_F(ExplainTest, SaysWhyNothingWasHit) {
  // Left of every glyph, or exactly on the first one's left edge: said
  // which.
  EXPECT_NE(explain(worked("-1")).find("no hit: the click at x = -1 lies left of every glyph"),
            std::string::npos);
  EXPECT_NE(explain(worked("0"))
                .find("no hit: the click at x = 0 lies exactly on a glyph's left "
                      "edge, and left of every other glyph's"),
            std::string::npos);
  EXPECT_NE(explain(worked("nan")).find("no hit: the click x is not a number"), std::string::npos);
  std::string text = explain(sj("hcw 2\nhcd 0.5\nch 0 0 20 0 \"○A\n"));
  EXPECT_NE(text.find("click x: none (no click record)"), std::string::npos) << text;
  EXPECT_NE(text.find("no hit: no click record"), std::string::npos) << text;
  text = explain(sj("hp1ch 9\nch 0 0 20 0 \"A[]\n"));
  EXPECT_NE(text.find("holds glyphs: no radio button"), std::string::npos) << text;
}

TEST_F(ExplainTest, NamesTheFailingLineAndLabel) {
  std::string text = explain(sj("hp1ch 9\nhq\nch 0 0 20 0 \"○A\n"));
  EXPECT_NE(text.find("the run stops at line 3, where the drawing program shows "
                      "\"文字幅と文字間隔を把握\": selecting width and spacing"),
            std::string::npos)
      << text;
  text = explain("hp1ch x\n");
  EXPECT_NE(text.find("the run stops at once, at line 1, and the drawing program shows "
                      "\"クリック位置把握\""),
            std::string::npos)
      << text;
  // The records that stand are named for what they are: the one that does
  // not read with its value, those after it as not read.
  text = explain("hp1ch abc\nhcw 2\nhcd 0.5\n");
  EXPECT_NE(text.find("\nclick x: the first number \"abc\" of line 1, the click record (hp1ch), "
                      "does not read\n"
                      "width table: not read: the run stopped at line 1, before it\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("none of the selected lines are written, so their text vanishes"),
            std::string::npos)
      << text;
  tool_ += " --lang ja";
  text = explain("hp1ch abc\nhcw 2\n");
  EXPECT_NE(text.find("1 行目（クリック位置の行、hp1ch）の 1 つ目の数値「abc」が読めません"),
            std::string::npos)
      << text;
}

// The click's line lies under the boxes and their labels, never over the
// text that says what the hit glyph became.
TEST_F(ExplainTest, TheClickLiesUnderTheLabels) {
  std::string svg;
  explain(worked("3.4"), &svg);
  const std::size_t click = svg.find("<line class=\"click\"");
  const std::size_t firstCell = svg.find("<rect class=\"cell");
  ASSERT_NE(click, std::string::npos);
  ASSERT_NE(firstCell, std::string::npos);
  EXPECT_LT(click, firstCell);
}

TEST_F(ExplainTest, TheSvgOfAFailedRunSaysSo) {
  std::string svg;
  explain("hp1ch abc\n", &svg);
  EXPECT_NE(svg.find("class=\"failed\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("the run stops at line 1"), std::string::npos) << svg;
  explain(worked("3.4"), &svg);
  EXPECT_EQ(svg.find("class=\"failed\""), std::string::npos);
}

TEST_F(ExplainTest, AFailedRunStillShowsWhatItRead) {
  // Pass one fails on its fourth line: the header up to there is shown.
  std::string text = explain("hp1ch 5\nhcw 2 3\nhcd 0 0\nhp1ch x\n");
  EXPECT_NE(text.find("click x: 5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("width table: [0] hcw [1] 2 [2] 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("spacing table: [0] hcd [1] 0 [2] 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("the run stops at once, at line 4"), std::string::npos) << text;
  // Pass two fails on line 5: the item before it is explained first.
  text = explain(sj("hp1ch 3.4\nhcw 2\nhcd 0.5\nch 0 0 20 0 \"○A\nch x 0 0 0 \"○\n"));
  const std::size_t item = text.find("line 4: ch 0 0 20 0 \"○A");
  const std::size_t failure =
      text.find("the run stops at line 5, where the drawing program shows \"先頭のx座標を把握\"");
  EXPECT_NE(item, std::string::npos) << text;
  EXPECT_NE(failure, std::string::npos) << text;
  EXPECT_LT(item, failure);
  // A form item on line 1, before the header records that hold for it.
  text = explain(sj("ch 0 0 0 0 \"○\nhp1ch 1\nhcw 2\nhcd 0\ncc\n"));
  EXPECT_NE(text.find("click x: 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("the run stops at line 5,"), std::string::npos) << text;
}

TEST_F(ExplainTest, LongItemsShowTheirEdgesAndTheHit) {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += "ab" + std::string(i % 100 == 0 ? "□" : "c");
  const std::string input = sj("hp1ch 5000\nhcw 2\nhcd 0\nch 0 0 0 0 \"" + body + "\n");
  std::string text = explain(input);
  // 15000 characters, 50 of them boxes (every 300th): the first 30, the
  // last 10, 5 on each side of the hit, and the glyphs, are listed; the
  // other characters are left out.
  EXPECT_NE(text.find("characters left out (--all shows every one)"), std::string::npos);
  EXPECT_NE(text.find("  4803  □  4818  glyph  zone (4818, 5119]  <- hit\n"), std::string::npos)
      << text.substr(0, 4000);
  EXPECT_NE(text.find("   303  □  303  glyph"), std::string::npos);  // far from the hit
  EXPECT_NE(text.find(" 14703  □  14751  glyph"), std::string::npos);
  EXPECT_EQ(text.find("   100  a"), std::string::npos);
  EXPECT_LT(text.size(), 10000u);
  tool_ += " --all";
  text = explain(input);
  EXPECT_NE(text.find("   100  a  100"), std::string::npos);
  EXPECT_EQ(text.find("left out"), std::string::npos);
}

// Ticks are written in their shortest form: 18.4, never 18.400000000000002.
// A long item of glyphs lists a bounded number of them, but always the
// one right of the click where none is hit: the row a user looks for.
TEST_F(ExplainTest, TheGlyphRightOfAMissedClickIsListed) {
  std::string body;
  for (int i = 0; i < 3000; ++i) body += "□";
  // Boxes 2 wide from x 100: the click at 99 is left of every one.
  const std::string text = explain(sj("hp1ch 99\nhcw 2\nhcd 0\nch 100 0 0 0 \"" + body + "\n"));
  EXPECT_NE(text.find("     1  □  100  glyph"), std::string::npos) << text.substr(0, 2000);
  EXPECT_LT(text.size(), 10000u);
  const std::string far = explain(sj("hp1ch 3000.5\nhcw 2\nhcd 0\nch 0 0 0 0 \"" + body + "\n"));
  EXPECT_NE(far.find("  1501  □  3000  glyph  zone (3000, 3002]  <- hit"), std::string::npos);
  EXPECT_NE(far.find("  1502  □  3002  glyph"), std::string::npos);
}

TEST_F(ExplainTest, TicksAreRound) {
  std::string svg;
  explain(sj("hp1ch 18.5\nhcw 0.2\nhcd 0\nch 17.2 0 0 0 \"○○○○○○○○○○○○○○○○○○○○○\n"), &svg);
  std::size_t ticks = 0;
  for (std::size_t at = svg.find("class=\"tick\""); at != std::string::npos;
       at = svg.find("class=\"tick\"", at + 1)) {
    const std::size_t open = svg.find('>', at) + 1;
    const std::string label = svg.substr(open, svg.find('<', open) - open);
    if (label.find_first_not_of("-.0123456789") != std::string::npos) continue;  // the axis name
    ++ticks;
    EXPECT_LE(label.size(), 6u) << label;
  }
  EXPECT_GT(ticks, 3u);
}

TEST_F(ExplainTest, HugeCoordinatesDrawABoundedPicture) {
  std::string svg;
  std::string text = explain(sj("hp1ch 1e17\nhcw 30\nhcd 0\nch 1e17 0 0 0 \"○\n"), &svg);
  EXPECT_NE(text.find("click x: 100000000000000000"), std::string::npos) << text;
  std::size_t ticks = 0;
  for (std::size_t at = svg.find("class=\"tick\""); at != std::string::npos;
       at = svg.find("class=\"tick\"", at + 1))
    ++ticks;
  EXPECT_LE(ticks, 40u);
  for (const char* click : {"nan", "inf", "-inf", "1e308"}) {
    explain(std::string("hp1ch ") + click +
                "\nhcw 1e308\nhcd 1e308\nch -1e308 0 0 0 \"\x81\xA0\x81\xA0\n",
            &svg);
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << click;
  }
}

TEST_F(ExplainTest, SaysWhenTheFileLooksLikeUtf8) {
  // The bundled example as an editor may save it: UTF-8, with or without a
  // byte-order mark.
  std::string utf8 = "hp1ch 17.5\nhcw 2\nhcd 0.5\nch 0 0 20 0 \"○A\n";
  std::string text = explain("\xEF\xBB\xBF" + utf8);
  EXPECT_EQ(text.find("warning: this file starts with a UTF-8 byte-order mark"), 0u) << text;
  text = explain(utf8);
  EXPECT_EQ(text.find("warning: this file looks like UTF-8"), 0u) << text;
  text = explain(sj("hp1ch 1\n") + "ch 0 0 0 0 \"\x81\n\xFF\n");
  EXPECT_EQ(text.find("warning: line 2 holds bytes that are no code page 932 character"), 0u)
      << text;
  EXPECT_EQ(explain(sj("hp1ch 1\nch 0 0 0 0 \"○\n")).find("warning"), std::string::npos);
}

// The command line: a clear message and status for every mistake.
TEST_F(ExplainTest, CommandLine) {
  std::string tool = tool_;
  auto status = [&](const std::string& args, std::string* out = nullptr,
                    std::string* errors = nullptr) {
    const int code =
        runIn(temp_.path(), tool + " " + args, temp_.path() / "out", temp_.path() / "err");
    if (out) {
      *out = fromConsole(readFile(temp_.path() / "out"));
      std::erase(*out, '\r');  // a Windows console program ends its lines with CR LF
    }
    if (errors) *errors = fromConsole(readFile(temp_.path() / "err"));
    return code;
  };
  std::string out, errors;
  EXPECT_EQ(status("--help", &out), 0);
  EXPECT_NE(out.find("usage: formtext-explain [--forms] [--svg FILE] [--out FILE] [--all] "
                     "[--detail] [--lang ja|en] [FILE]"),
            std::string::npos)
      << out;
  for (const char* version : {"--version", "/V"}) {
    EXPECT_EQ(status(version, &out), 0);
    EXPECT_EQ(out.find("formtext-explain "), 0u) << out;
  }
  EXPECT_EQ(status("--compare a.txt", &out, &errors), 2);
  EXPECT_NE(errors.find("--compare needs two files after it"), std::string::npos) << errors;
  EXPECT_EQ(status("--compare a.txt b.txt --svg p.svg", &out, &errors), 2);
  EXPECT_NE(errors.find("--compare goes with no other option"), std::string::npos) << errors;
  EXPECT_EQ(status("--help", &out), 0);
  EXPECT_NE(out.find("--compare BEFORE AFTER"), std::string::npos) << out;
  for (const char* wrong : {"--frobnicate", "--svg", "--lang", "--lang fr", "a.txt b.txt"}) {
    EXPECT_EQ(status(wrong, &out, &errors), 2) << wrong;
    EXPECT_EQ(out, "") << wrong;
    EXPECT_NE(errors.find("usage:"), std::string::npos) << wrong << ": " << errors;
  }
  // A file it cannot read or write: 2, in every mode, with the reason.
  EXPECT_EQ(status("missing.txt", &out, &errors), 2);
  EXPECT_NE(errors.find("cannot read missing.txt: no such file"), std::string::npos) << errors;
  // The folder it looked in, for a name without one.
  EXPECT_NE(errors.find("cannot read missing.txt: no such file in the current folder "),
            std::string::npos)
      << errors;
  fs::create_directory(temp_.path() / "folder");
  EXPECT_EQ(status("folder", &out, &errors), 2);
  EXPECT_NE(errors.find("cannot read folder: it is a folder"), std::string::npos) << errors;
  EXPECT_EQ(status("--forms folder", &out, &errors), 2);
  // --compare names a missing file in the same words, first or second.
  writeFile(temp_.path() / "there.txt", "hq\n");
  for (const char* args : {"--compare missing.txt there.txt", "--compare there.txt missing.txt"}) {
    EXPECT_EQ(status(args, &out, &errors), 2) << args;
    EXPECT_NE(errors.find("cannot read missing.txt: no such file in the current folder "),
              std::string::npos)
        << args << ": " << errors;
  }
  EXPECT_EQ(status("-?", &out), 0);
  EXPECT_NE(out.find("usage:"), std::string::npos) << out;
  EXPECT_EQ(status("-V", &out), 0);
  EXPECT_EQ(out.find("formtext-explain "), 0u) << out;
  // The picture never goes over the file it explains, over a file that is
  // no picture, in the place of an exchange file, nor into the file --out
  // names: status 2, and the files as they were.
  writeFile(temp_.path() / "jwc_temp.txt", "hp1ch 4\n");
  writeFile(temp_.path() / "notes.txt", "my notes\n");
  writeFile(temp_.path() / "other.txt", "hp1ch 4\n");
  for (const char* args :
       {"--svg jwc_temp.txt", "--svg ./jwc_temp.txt jwc_temp.txt", "--svg notes.txt",
        "other.txt --svg jwc_temp.txt", "other.txt --svg R_TEMP.TXT",
        "--out same.svg --svg same.svg", "--forms --out same.svg --svg same.svg"}) {
    EXPECT_EQ(status(args, &out, &errors), 2) << args;
    EXPECT_EQ(out, "") << args;
    EXPECT_NE(errors.find("--svg"), std::string::npos) << args << ": " << errors;
  }
  EXPECT_EQ(readFile(temp_.path() / "jwc_temp.txt"), "hp1ch 4\n");
  EXPECT_EQ(readFile(temp_.path() / "notes.txt"), "my notes\n");
  EXPECT_FALSE(fs::exists(temp_.path() / "r_temp.txt"));
  EXPECT_FALSE(fs::exists(temp_.path() / "R_TEMP.TXT"));
  EXPECT_FALSE(fs::exists(temp_.path() / "same.svg"));
  // A picture or an explanation that cannot be written: 2, with the reason,
  // in both modes and on a drawing without problems.
  for (const char* args : {"--svg nowhere/p.svg", "--forms --svg nowhere/p.svg",
                           "--out nowhere/x.txt", "--forms --out nowhere/x.txt"}) {
    EXPECT_EQ(status(args, &out, &errors), 2) << args;
    EXPECT_NE(errors.find("cannot write nowhere/"), std::string::npos) << args << ": " << errors;
    EXPECT_NE(errors.find(": "), std::string::npos) << args << ": " << errors;  // and why
  }
  // A new picture, or an earlier one, is written, and the run says where.
  EXPECT_EQ(status("--svg picture.svg", &out), 0);
  EXPECT_NE(out.find("picture written to picture.svg\n"), std::string::npos) << out;
  EXPECT_EQ(status("--svg picture.svg", &out), 0);
  // A file whose path holds Japanese characters.
  fs::create_directory(temp_.path() / "図面 データ");
  writeFile(temp_.path() / "図面 データ" / "jwc_temp.txt", "hp1ch 4\n");
  // Under Wine, a UTF-8 locale that this machine has carries the path.
  const std::string plain = tool;
  if (std::getenv("FORMTEXT_UNDER_WINE") != nullptr) tool = "env LC_ALL=C.UTF-8 " + plain;
  EXPECT_EQ(status("'図面 データ/jwc_temp.txt'", &out), 0);
  tool = plain;
  EXPECT_NE(out.find("click x: 4\n"), std::string::npos) << out;
}

// Two files side by side for try-example.bat: numbered, headed in
// Japanese and English, the changed lines of the second marked.
TEST_F(ExplainTest, ComparesTwoFilesAndMarksTheChangedLines) {
  writeFile(temp_.path() / "a.txt", "hq\nsame\n");
  writeFile(temp_.path() / "b.txt", "hd\r\nsame\r\n");
  ASSERT_EQ(runIn(temp_.path(), tool_ + " --compare a.txt b.txt", temp_.path() / "console"), 0);
  std::string text = fromConsole(readFile(temp_.path() / "console"));
  std::erase(text, '\r');
  EXPECT_NE(text.find("== a.txt: 作図ソフトが書いた内容 / what the drawing program wrote ==\n"
                      "  1  hq\n  2  same\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(* marks a changed line) ==\n* 1  hd\n  2  same\n"), std::string::npos)
      << text;
}

// The date style in use, where it came from, and a warning in both
// languages for a settings file that cannot be used.
// The settings files that formtext does not read are named, with where it
// reads one: formtext.ini.txt (as Windows shows it, "formtext.ini"), one in
// the current folder; and full-width brackets and letters in one it reads.
TEST_F(ExplainTest, NamesTheSettingsTraps) {
  const std::string plain = tool_;
  writeFile(temp_.path() / "jwc_temp.txt", "hq\n");
  tool_ = copyWithSettings(plain, temp_.path() / "bin", "") + " --lang en";
  fs::remove(temp_.path() / "bin" / "formtext.ini");
  writeFile(temp_.path() / "bin" / "formtext.ini.txt", "[date]\nstyle = wareki\n");
  writeFile(temp_.path() / "formtext.ini", "[date]\nstyle = wareki\n");
  std::string text = explain("hq\n");
  EXPECT_NE(text.find("formtext.ini.txt, which Windows shows as formtext.ini"), std::string::npos)
      << text;
  EXPECT_NE(text.find("but formtext reads only the one beside formtext.exe"), std::string::npos)
      << text;
  fs::remove(temp_.path() / "formtext.ini");
  for (const auto& [settings, said] :
       {std::pair<std::string, std::string>{"［date］\nstyle = wareki\n",
                                            "brackets are full-width"},
        {"[date]\nｓｔｙｌｅ = wareki\n", "full-width letters"},
        {sj("［date］\nstyle = wareki\n"), "brackets are full-width"},
        {sj("[date]\nｓｔｙｌｅ = wareki\n"), "full-width letters"}}) {
    tool_ = copyWithSettings(plain, temp_.path() / "bin", settings) + " --lang en";
    text = explain("hq\n");
    EXPECT_NE(text.find(said), std::string::npos) << settings << "\n" << text;
  }
  tool_ = plain;
}

TEST_F(ExplainTest, ShowsTheDateStyleAndWhereItCameFrom) {
  const std::string input = readFile(std::getenv("FORMTEXT_EXAMPLE"));
  const std::string plain = tool_;
  std::string text = explain(input);
  EXPECT_NE(text.find("date style: iso, the default (no settings file at "), std::string::npos)
      << text;
  tool_ = copyWithSettings(plain, temp_.path() / "bin", "[date]\nstyle = wareki\n") + " --lang en";
  text = explain(input);
  EXPECT_NE(text.find("date style: wareki, as "), std::string::npos) << text;
  EXPECT_NE(text.find("formtext.ini sets it"), std::string::npos) << text;
  EXPECT_NE(text.find("[令和"), std::string::npos) << text;
  tool_ = copyWithSettings(plain, temp_.path() / "bin", "[date]\nstyle = reiwa\n") + " --lang en";
  text = explain(input);
  EXPECT_NE(text.find("names the date style \"reiwa\", which does not exist"), std::string::npos)
      << text;
  EXPECT_NE(text.find("date style: iso, the default\n"), std::string::npos) << text;
  tool_ = copyWithSettings(plain, temp_.path() / "bin", "style = kanji\n") + " --lang ja";
  text = explain(input);
  EXPECT_NE(text.find("の style が [date] の項目の外にあるため"), std::string::npos) << text;
  EXPECT_NE(text.find("日付の書き方: iso（既定）"), std::string::npos) << text;
  // Each line that means nothing is named, with its number and its text as
  // written (UTF-8 shown as UTF-8, code page 932 converted), in both
  // languages; and a file that sets no style is not said to be missing.
  const struct {
    std::string settings;
    const char* english;
    const char* japanese;
  } lines[] = {
      {"[date]\nstlye = wareki\n", "formtext.ini, line 2 \"stlye = wareki\": the only name",
       "formtext.ini の 2 行目「stlye = wareki」: 読む名前は style だけです"},
      {"[date]\nstyle wareki\n", "line 2 \"style wareki\": it has no \"=\"",
       "の 2 行目「style wareki」: 「=」がありません"},
      {"[date]\nstyle＝wareki\n", "line 2 \"style＝wareki\": its \"＝\" is full-width",
       "の 2 行目「style＝wareki」: 「＝」が全角です"},
      {"[date]\r\n" + sj("style＝wareki") + "\r\n",
       "line 2 \"style＝wareki\": its \"＝\" is full-width",
       "の 2 行目「style＝wareki」: 「＝」が全角です"},
      {"[date]\nstyle　= wareki\n", "line 2 \"style　= wareki\": a full-width space",
       "の 2 行目「style　= wareki」: 名前の前後に全角の空白があります"},
      {"[date]\nstyle = 和暦\n", "line 2 \"style = 和暦\": no date style has this name",
       "の 2 行目「style = 和暦」: この名前の日付の書き方はありません"},
      {std::string("\xFF\xFE[\0d\0", 6), "is saved as UTF-16 (\"Unicode\" in Notepad)",
       "は UTF-16（メモ帳の「Unicode」）で保存されているため"},
  };
  for (const auto& row : lines) {
    SCOPED_TRACE(row.english);
    tool_ = copyWithSettings(plain, temp_.path() / "bin", row.settings) + " --lang en";
    text = explain(input);
    EXPECT_NE(text.find(row.english), std::string::npos) << text;
    EXPECT_EQ(text.find("no settings file"), std::string::npos) << text;
    tool_ = copyWithSettings(plain, temp_.path() / "bin", row.settings) + " --lang ja";
    text = explain(input);
    EXPECT_NE(text.find(row.japanese), std::string::npos) << text;
    EXPECT_EQ(text.find("設定ファイルはありません"), std::string::npos) << text;
  }
  tool_ = copyWithSettings(plain, temp_.path() / "bin", "[date]\nformat = wareki\n") + " --lang en";
  EXPECT_NE(explain(input).find("formtext.ini sets none)"), std::string::npos);
  // A file larger than 64 KiB is not read, though its style would do.
  const std::string large = "[date]\nstyle = wareki\n" + std::string(64 << 10, ';') + "\n";
  tool_ = copyWithSettings(plain, temp_.path() / "bin", large) + " --lang en";
  text = explain(input);
  EXPECT_NE(text.find("is larger than 64 KiB, so it is not read"), std::string::npos) << text;
  EXPECT_NE(text.find("date style: iso, the default\n"), std::string::npos) << text;
  tool_ = copyWithSettings(plain, temp_.path() / "bin", large) + " --lang ja";
  EXPECT_NE(explain(input).find("64 KiB より大きいため読み込みません"), std::string::npos);
  tool_ = plain;
}

// Redirected, the explanation reads right where it goes: on Windows in the
// console's or the OEM code page (932 on a Japanese system); --out writes
// UTF-8 with a BOM and CR LF, for Notepad, on every system.
TEST_F(ExplainTest, RedirectedTextReadsRightWhereItGoes) {
  const std::string input = readFile(std::getenv("FORMTEXT_EXAMPLE"));
  writeFile(temp_.path() / "jwc_temp.txt", input);
  ASSERT_EQ(runIn(temp_.path(), tool_ + " --lang ja", temp_.path() / "console"), 0);
  const std::string raw = readFile(temp_.path() / "console");
  const std::string first = std::getenv("FORMTEXT_UNDER_WINE") != nullptr
                                ? sj("このクリックで変わること（クリック位置 x = 17.5")
                                : std::string("このクリックで変わること（クリック位置 x = 17.5");
  EXPECT_EQ(raw.find(first), 0u) << raw.substr(0, 80);
  ASSERT_EQ(runIn(temp_.path(), tool_ + " --lang ja --out explained.txt", temp_.path() / "console"),
            0);
  // The console says where it went.
  std::string said = fromConsole(readFile(temp_.path() / "console"));
  std::erase(said, '\r');
  EXPECT_EQ(said, "説明を explained.txt に書きました\n");
  const std::string saved = readFile(temp_.path() / "explained.txt");
  EXPECT_EQ(saved.find("\xEF\xBB\xBF"
                       "このクリックで変わること（クリック位置 x = 17.5"),
            0u)
      << saved.substr(0, 80);
  std::size_t bare = 0;
  for (std::size_t i = 0; i < saved.size(); ++i)
    bare += saved[i] == '\n' && (i == 0 || saved[i - 1] != '\r');
  EXPECT_EQ(bare, 0u);
  // Never over the file it explains, nor in the place of an exchange file.
  EXPECT_EQ(runIn(temp_.path(), tool_ + " --out jwc_temp.txt", temp_.path() / "console"), 2);
  EXPECT_EQ(readFile(temp_.path() / "jwc_temp.txt"), input);
  writeFile(temp_.path() / "other.txt", input);
  for (const char* name : {"jwc_temp.txt", "R_TEMP.TXT", "r_temp.txt"}) {
    EXPECT_EQ(runIn(temp_.path(), tool_ + " other.txt --out " + name, temp_.path() / "console"), 2)
        << name;
  }
  EXPECT_FALSE(fs::exists(temp_.path() / "r_temp.txt"));
  EXPECT_FALSE(fs::exists(temp_.path() / "R_TEMP.TXT"));
  // With --svg too, the console says where both went.
  ASSERT_EQ(runIn(temp_.path(), tool_ + " --lang en --out explained.txt --svg picture.svg",
                  temp_.path() / "console"),
            0);
  said = fromConsole(readFile(temp_.path() / "console"));
  std::erase(said, '\r');
  EXPECT_EQ(said, "picture written to picture.svg\nexplanation written to explained.txt\n");
}

TEST_F(ExplainTest, SpeaksTheUsersLanguage) {
  const std::string input = readFile(std::getenv("FORMTEXT_EXAMPLE"));
  const std::string tool = tool_;
  tool_ = tool + " --lang ja";
  std::string svg;
  std::string text = explain(input, &svg);
  EXPECT_EQ(text.find("このクリックで変わること（クリック位置 x = 17.5"), 0u) << text;
  EXPECT_NE(text.find("\nクリック位置 x: 17.5\n文字幅の表: [0] hcw [1] 2 [2] 3 [3] 4\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  切り替え: 8 文字目の ○（x = 16.5）。クリックすると ○^o● になります"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("     8  ○  16.5  記号  16.5 より右、23 までをクリックすると切り替わります  "
                      "<- 切り替え"),
            std::string::npos)
      << text;
  EXPECT_NE(svg.find("x（図面の単位）"), std::string::npos);
  tool_ = tool + " --lang en";
  EXPECT_EQ(explain(input).find("what this click does (click x = 17.5"), 0u);
  // Without --lang, the user's language: on Windows the UI language, which
  // a test under Wine cannot set; elsewhere the locale variables.
  if (std::getenv("FORMTEXT_UNDER_WINE") != nullptr) return;
  tool_ = "LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 " + tool;
  EXPECT_EQ(explain(input).find("このクリックで変わること（クリック位置 x = 17.5"), 0u);
  tool_ = "LC_ALL= LANG=C LC_MESSAGES=ja_JP.UTF-8 " + tool;
  EXPECT_EQ(explain(input).find("このクリックで変わること（クリック位置 x = 17.5"), 0u);
  tool_ = "LC_ALL=C LC_MESSAGES=ja_JP.UTF-8 " + tool;
  EXPECT_EQ(explain(input).find("what this click does (click x = 17.5"), 0u);
  tool_ = "LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 " + tool + " --lang en";
  EXPECT_EQ(explain(input).find("what this click does (click x = 17.5"), 0u);
}

// The hostile files of the black-box cases end, and within bounds.
TEST_F(ExplainTest, HostileFilesEnd) {
  std::string text = explain(std::string(10'000'000, '\n'));
  EXPECT_NE(text.find("click x: none"), std::string::npos);
  std::string body;
  for (int i = 0; i < 100'000; ++i) body += "[]^o\x81\x9C";
  text = explain("hp1ch 1e18\nhcw 2\nhcd 0.5\nch 0 0 0 0 \"" + body + "\x81\xA0\n");
  EXPECT_NE(text.find("left out"), std::string::npos);
  EXPECT_LT(text.size(), 10'000u);
  // One 64 MB item: a screenful of it, the hit at its end.
  body.clear();
  body.reserve(64 << 20);
  for (int i = 0; i < 6'710'886; ++i)
    body +=
        "\x81\xA0\x88\x9F"
        "a^o\x81\x9C\x81\x9B";
  text = explain("hp1ch 1e18\nhcw 2\nhcd 0.5\nch 0 0 0 0 \"" + body + "\n");
  EXPECT_NE(text.find(" <- hit"), std::string::npos);
  EXPECT_LT(text.size(), 10'000u);
}

TEST_F(ExplainTest, TheBundledExample) {
  const char* source = std::getenv("FORMTEXT_EXAMPLE");
  ASSERT_NE(source, nullptr);
  std::string svg;
  std::string text = explain(readFile(source), &svg);
  EXPECT_NE(text.find("hit: ○ at x = 16.5, eighth character, written ○^o●"), std::string::npos)
      << text;
  EXPECT_NE(text.find("hit: □ at x = 16.5, eighth character, written ■"), std::string::npos)
      << text;
  EXPECT_NE(text.find("no hit: the click at x = 17.5 lies left of every glyph"), std::string::npos)
      << text;
  // Three forms drawn: their cells, two hits and the click line at 17.5.
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  std::size_t cells = 0, hits = 0;
  for (std::size_t at = svg.find("<rect class=\"cell"); at != std::string::npos;
       at = svg.find("<rect class=\"cell", at + 1)) {
    ++cells;
    if (svg.compare(at, 25, "<rect class=\"cell hit\" x=") == 0) ++hits;
  }
  // The third form's date is the run's own: one cell for each of its
  // characters (the iso style writes one-byte ones).
  const std::string stamped = "written: cv 15 10 30 0 \"確認 [";
  const std::size_t from = text.find(stamped);
  ASSERT_NE(from, std::string::npos) << text;
  const std::size_t date = from + stamped.size();
  const std::size_t dateCells = text.find(']', date) - date;
  EXPECT_GE(dateCells, 8u) << text;  // as 2027-1-3
  EXPECT_EQ(cells, 12u + 14u + 8u + dateCells);
  EXPECT_EQ(hits, 2u);
  EXPECT_NE(svg.find("<line class=\"click\""), std::string::npos);
  EXPECT_NE(svg.find("data-x=\"17.5\""), std::string::npos);
  EXPECT_NE(svg.find(">中</text>"), std::string::npos);
  // The click zones: one band per glyph, the hit ones marked.
  std::size_t zones = 0;
  for (std::size_t at = svg.find("<rect class=\"zone"); at != std::string::npos;
       at = svg.find("<rect class=\"zone", at + 1))
    ++zones;
  EXPECT_EQ(zones, 3u + 3u + 1u);
  EXPECT_NE(svg.find("<rect class=\"zone hit\""), std::string::npos);
}

// For a check that the drawing program starts, --forms --answer-unchanged
// answers jwc_temp.txt with the drawing as it is: every line with CR LF,
// hq answered hd; nothing flipped, dated or lost, whatever the check finds.
TEST_F(ExplainTest, TheCheckAnswersWithTheDrawingAsItIs) {
  const std::string drawing =
      sj("hp1ch 3.4 10\r\nhcw 2 3 4\nhcd 0.5 1 1.5\ncn5\nch 0 0 20 0 \"○A [] ○^o●B\nhq\nlast");
  writeFile(temp_.path() / "jwc_temp.txt", drawing);
  const fs::path answer = temp_.path() / "r_temp.txt";
  EXPECT_EQ(runIn(temp_.path(), tool_ + " --forms --answer-unchanged", temp_.path() / "console"),
            1);  // cn5 has no table entry: a problem, and the answer all the same
  std::string want = drawing;
  for (std::size_t at = 0; (at = want.find('\n', at)) != std::string::npos; at += 2) {
    if (at == 0 || want[at - 1] != '\r') want.insert(at, "\r");
  }
  want = want.substr(0, want.find("hq")) + "hd\r\nlast\r\n";
  EXPECT_EQ(readFile(answer), want);
  fs::remove(answer);
  for (const char* args : {" --answer-unchanged", " --forms --answer-unchanged jwc_temp.txt"}) {
    EXPECT_EQ(runIn(temp_.path(), tool_ + args, temp_.path() / "console"), 2) << args;
    EXPECT_NE(readFile(temp_.path() / "console").find("--answer-unchanged"), std::string::npos);
    EXPECT_FALSE(fs::exists(answer)) << args;
  }
}

// A file the drawing program did not write is said to be so, by --forms
// (which then checks nothing: status 2) as by the one-click explanation.
TEST_F(ExplainTest, AFileThatIsNotTheHostsIsNamed) {
  const std::string drawing = "hp1ch 3.4 10\r\nhcw 2\r\nhcd 0.5\r\nch 0 0 20 0 \"";
  auto utf16 = [](std::string_view ascii, bool little) {
    std::string out = little ? "\xFF\xFE" : "";
    for (const char c : ascii) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* english;
    const char* japanese;
  } table[] = {
      {"UTF-8", drawing + "○受付\r\n", "looks like UTF-8", "UTF-8 のようです"},
      {"UTF-8 with a BOM", "\xEF\xBB\xBF" + drawing + "x\r\n", "UTF-8 byte-order mark", "BOM"},
      {"UTF-16 LE", utf16(drawing + "x\r\n", true), "looks like UTF-16", "UTF-16"},
      {"UTF-16 BE", utf16(drawing + "x\r\n", false), "looks like UTF-16", "UTF-16"},
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0",
                   18),
       "NUL bytes", "NUL バイト"},
      {"empty", "", "this file is empty", "このファイルは空です"},
      {"CR only", "hp1ch 3.4 10\rhcw 2\rhcd 0.5\r", "end with CR alone", "CR だけ"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    int status = -1;
    std::string text = forms(row.bytes, "en", status);
    EXPECT_EQ(status, 2) << text;
    EXPECT_NE(text.find(row.english), std::string::npos) << text;
    EXPECT_EQ(text.find("form items"), std::string::npos) << text;
    text = forms(row.bytes, "ja", status);
    EXPECT_EQ(status, 2) << text;
    EXPECT_NE(text.find(row.japanese), std::string::npos) << text;
    EXPECT_NE(explain(row.bytes).find(row.english), std::string::npos) << row.name;
  }
}

// Drawings that work are no problem: brackets with words inside, a bullet
// ●, a negative spacing that leaves every glyph a zone of its own.
TEST_F(ExplainTest, FormsThatWorkAreNoProblem) {
  const std::string head = "hp1ch 3.4 10\nhcw 2 3 4\nhcd 0.5 1 1.5\ncn1\ncc0\n";
  for (const std::string& drawing :
       {head + "ch 0 0 20 0 \"［必須］お名前 ［注］\n", head + "ch 0 0 20 0 \"●注意してください\n",
        head + "cn0 4 0 -0.5\nch 0 0 20 0 \"○A ○B ○C\n",
        // Words that hold a look-alike's character: 〇, ロ and 口 that do
        // not stand as a glyph would.
        head + "ch 0 0 20 0 \"〇〇株式会社 ○はい ○いいえ\n", head + "ch 0 0 20 0 \"〇月〇日 □済\n",
        head + "ch 0 0 20 0 \"□ロゴ入り ロゴ ローマ字\n",
        head + "ch 0 0 20 0 \"□入口 □窓口 口座 口数\n", head + "ch 0 0 20 0 \"ロゴ 〇〇様 [x]\n"}) {
    SCOPED_TRACE(drawing);
    int status = -1;
    const std::string text = forms(sj(drawing), "en", status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("no problem found"), std::string::npos) << text;
  }
}

// A click on the radio button that is selected already is said to change
// nothing; a click on another is not.
TEST_F(ExplainTest, SaysWhenTheButtonIsSelectedAlready) {
  const std::string drawing = "hp1ch {} 0\nhcw 2\nhcd 0\nch 0 0 0 0 \"○^o●A○B\n";
  auto at = [&](const char* click) {
    std::string text = drawing;
    text.replace(text.find("{}"), 2, click);
    return explain(sj(text));
  };
  EXPECT_NE(at("1").find("was selected already: it stays selected"), std::string::npos) << at("1");
  EXPECT_EQ(at("4").find("was selected already"), std::string::npos) << at("4");
}

// Every picture, of a check of the forms and of one click, in both
// languages, is valid UTF-8 and well-formed XML: no note is cut inside a
// character, whatever the drawing holds.
TEST_F(ExplainTest, EveryPictureIsWholeText) {
  const std::string head = "hp1ch 3.4 10\nhcw 2 3 4\nhcd 0.5 1 1.5\ncn1\ncc0\n";
  const std::string longWord = "寸法値は図面の右下にある表を見てください寸法値は図面の右下";
  std::vector<std::string> drawings = {
      sj(head + "cn5\nch 0 0 20 0 \"○A\n"),
      sj(head + "ch " + longWord + " 0 20 0 \"□\n"),
      sj(head + "ch 1 0 " + longWord + " 0 \"○\n"),
      sj("hp1ch " + longWord + "\n" + head),
      sj(head + "cn0 " + longWord + " 0 0.5\nch 0 0 20 0 \"○A○\n"),
      sj(head + "ch 0 0 20 0 \"受付日［］ <&> \"\" ○＾お●\n"),
      readFile(std::getenv("FORMTEXT_EXAMPLE")),
      std::string("ch 0 0 0 0 \"\x81\x9B\x01\x7F\x80\xFF\x81\n"),
  };
  std::mt19937 rng(41);
  const char* pieces[] = {"○", "□",  "■",    "●", "[]", "［］", "<",
                          "&", "\"", "文字", "ｱ", "a",  " ",    "^o●"};
  const bool wine = std::getenv("FORMTEXT_UNDER_WINE") != nullptr;
  for (int i = 0; i < (wine ? 10 : 150); ++i) {
    std::string drawing = "hp1ch " + std::to_string(rng() % 40) + "\nhcw 2 3\nhcd 0.5 1\n";
    for (int item = static_cast<int>(rng() % 4); item >= 0; --item) {
      drawing += rng() % 5 == 0 ? "cn" + std::to_string(rng() % 4) + "\n" : "";
      drawing += "ch " + std::to_string(rng() % 9) + " 0 " + std::to_string(rng() % 30) + " 0 \"";
      for (int n = static_cast<int>(rng() % 60); n > 0; --n)
        drawing += pieces[rng() % std::size(pieces)];
      drawing += "\n";
    }
    drawings.push_back(sj(drawing));
  }
  int round = 0;
  for (const std::string& drawing : drawings) {
    writeFile(temp_.path() / "jwc_temp.txt", drawing);
    for (const char* language : {"en", "ja"}) {
      for (const char* mode : {" --forms", ""}) {
        SCOPED_TRACE(std::to_string(round) + mode + " --lang " + language);
        fs::remove(temp_.path() / "p.svg");
        runIn(temp_.path(), tool_ + mode + " --svg p.svg --lang " + language,
              temp_.path() / "console");
        const std::string svg = readFile(temp_.path() / "p.svg");
        ASSERT_FALSE(svg.empty()) << readFile(temp_.path() / "console");
        ASSERT_EQ(badUtf8At(svg), std::string::npos) << drawing;
        ASSERT_EQ(xmlProblem(svg), "") << drawing;
      }
    }
    ++round;
  }
}

// --forms names each problem at its line, in both languages, and its exit
// status says that it found one; a drawing without problems says so.
TEST_F(ExplainTest, FormsNamesEachProblemAtItsLine) {
  const std::string head = "hp1ch 3.4 10\nhcw 2 3 4\nhcd 0.5 1 1.5\ncn1\ncc0\n";
  const struct {
    const char* name;
    std::string drawing;  // UTF-8; the problem stands on line 7
    const char* english;
    const char* japanese;
  } table[] = {
      {"no table entry", head + "cn5\nch 0 0 20 0 \"○A\n",
       "line 7: size class (文字種) 5 of \"cn5\" has no entry in the width table (hcw), which has "
       "1 "
       "to 3; in the drawing program, give the item a size class from 1 to 3",
       "7 行目: 文字種 5（「cn5」）の値が文字幅の表（hcw）にありません"},
      {"an entry that does not read",
       "hp1ch 3.4 10\nhcw 2 x\nhcd 0.5 1\ncn1\ncc0\ncn2\nch 0 0 20 0 \"○\n",
       "line 7: entry 2 of the width table (hcw), \"x\", does not read as a number",
       "7 行目: 文字幅の表（hcw）の 2 番目の値「x」が数値として読めません"},
      {"word 1", head + "x\nch x1 0 20 0 \"○\n", "line 7: the first number of the item, \"x1\"",
       "7 行目: この文字の、1 つ目の数値「x1」が読めません"},
      {"word 3", head + "x\nch 1 0 mm 0 \"□\n", "line 7: the third number of the item, \"mm\"",
       "7 行目: この文字の、3 つ目の数値「mm」が読めません"},
      {"metrics not usable", head + "cn0 -2 0 0.5\nch 0 0 20 0 \"○A○\n",
       "line 7: width -2 and spacing 0.5 are not usable",
       "7 行目: 文字幅 -2、文字間隔 0.5 が使えません"},
      {"an empty zone", head + "cn0 2 0 -3\nch 0 0 20 0 \"○○\n",
       "line 7: ○ (first character, x = 0) cannot be clicked",
       "7 行目: ○（1 文字目、x = 0）はクリックできません"},
      {"full-width brackets", head + "x\nch 0 0 20 0 \"受付日［］\n",
       "line 7: the item holds ［］, which never gets the date", "7 行目: ［］ があります。"},
      {"empty corner brackets", head + "x\nch 0 0 20 0 \"受付日「」\n",
       "line 7: the item holds 「」, which never gets the date", "7 行目: 「」 があります。"},
      {"a blank inside brackets", head + "x\nch 0 0 20 0 \"受付日[ ]\n",
       "line 7: the item holds [ ], which never gets the date: only a half-width [] with nothing "
       "inside does; type [] with the input method off",
       "7 行目: [ ] があります。ここには日付が入りません（日付が入るのは、中に何もない半角の [] "
       "だけです）"},
      {"a full-width marker", head + "x\nch 0 0 20 0 \"○＾お●\n",
       "line 7: the item holds ＾お where a selection marker ^o● would stand",
       "7 行目: 選択の印 ^o● の所に ＾お があります"},
      {"a capital O in the marker", head + "x\nch 0 0 20 0 \"○^O●A ○B\n",
       "line 7: the item holds ^O where a selection marker ^o● would stand",
       "7 行目: 選択の印 ^o● の所に ^O があります。印になりません。半角小文字の ^o"},
      {"the kanji zero", head + "x\nch 0 0 20 0 \"〇はい 〇いいえ\n",
       "line 7: the item holds 〇, the kanji for zero, where a radio button ○ would stand; no "
       "click flips it: choose the symbol ○",
       "7 行目: 〇（漢数字のゼロ）があります。ラジオボタンの ○ ではないので"},
      {"the kanji zero beside a button", head + "x\nch 0 0 20 0 \"○はい 〇いいえ\n",
       "line 7: the item holds 〇, the kanji for zero", "7 行目: 〇（漢数字のゼロ）があります"},
      {"a selected kanji zero", head + "x\nch 0 0 20 0 \"〇^o●はい\n",
       "line 7: the item holds 〇, the kanji for zero", "7 行目: 〇（漢数字のゼロ）があります"},
      {"the katakana ro", head + "x\nch 0 0 20 0 \"□確認 ロ承認\n",
       "line 7: the item holds ロ (the katakana ro or the kanji for mouth) where a check box □ "
       "would stand",
       "7 行目: ロ（カタカナの「ロ」か漢字の「口」）があります。チェックボックスの □ "
       "ではないので"},
      {"the kanji mouth", head + "x\nch 0 0 20 0 \"口 はい 口 いいえ\n",
       "line 7: the item holds 口 (the katakana ro",
       "7 行目: 口（カタカナの「ロ」か漢字の「口」）"},
      {"only ●", head + "x\nch 0 0 20 0 \"●A ●B\n", "line 7: the item's only glyph is ●",
       "7 行目: 記号が ● だけなので"},
      {"an alignment without a digit", head + "x\ncc\nch 0 0 20 0 \"○\n",
       "line 7: the alignment line \"cc\" has no digit", "7 行目: 文字寄せの行「cc」の cc の後に"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    int status = -1;
    std::string text = forms(sj(row.drawing), "en", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(text.find(", the first at line 7:"), std::string::npos) << text;
    EXPECT_NE(text.find(row.english), std::string::npos) << text;
    text = forms(sj(row.drawing), "ja", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(text.find("（最初は 7 行目）"), std::string::npos) << text;
    EXPECT_NE(text.find(row.japanese), std::string::npos) << text;
  }
  // A failure names the label the host would show, and says that the lines
  // after it are not written.
  int status = -1;
  std::string text = forms(sj(head + "cn5\nch 0 0 20 0 \"○A\n"), "en", status);
  EXPECT_NE(
      text.find(
          "shows the label \"文字幅と文字間隔を把握\", and the lines after it are not written"),
      std::string::npos)
      << text;
  // Without problems: exit 0, every glyph with its zone, the last open.
  text = forms(sj(head + "ch 0 0 20 0 \"○A○B 日付[]\n"), "en", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find("forms: 1 form item, 2 glyphs, 1 date field\nno problem found"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  ○ (first, x = 0): a click in (0, 4] writes ○^o●\n"
                      "  ○ (third, x = 4): a click anywhere right of x = 4 writes ○^o●\n"),
            std::string::npos)
      << text;
  // No click record is fine for a check.
  text = forms(sj("hcw 2\nhcd 0.5\nch 0 0 20 0 \"□\n"), "en", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find("no click record: fine for a check"), std::string::npos) << text;
  // A file that cannot be read: exit 2.
  fs::remove(temp_.path() / "jwc_temp.txt");
  EXPECT_EQ(runIn(temp_.path(), tool_ + " --forms", temp_.path() / "console"), 2);
}

// Metrics and head words that overflow or are not numbers: every zone is
// printed as the tool acts (a glyph no click reaches is said to be so, never
// a zone with a NaN end), and a head x that is not finite is blamed on the
// item's numbers.
TEST_F(ExplainTest, ZonesOfMetricsThatOverflow) {
  const struct {
    const char* metrics;
    const char* head;
    std::vector<const char*> says;
  } table[] = {
      {"cn0 1e308 0 1e308",
       "0 0 0",
       {"1  ○  0  glyph  zone (0, ...)  <- hit", "3  ○  inf  glyph  no click reaches it"}},
      {"cn0 -1e308 0 1e308", "0 0 0", {"3  ○  NaN  glyph  no click reaches it"}},
      {"cn0 1 0 -inf",
       "0 0 0",
       {"1  ○  NaN  glyph  no click reaches it", "3  ○  -inf  glyph  zone (-inf, ...)  <- hit"}},
      {"cn0 inf 0 0", "0 0 0", {"lies left of every glyph (the leftmost starts at x = inf;"}},
      {"cn1",
       "inf 0 0",
       {"no hit: the item starts at x = inf, from its first number \"inf\" and its third \"0\""}},
      {"cn1", "1 0 nan", {"no hit: the item starts at x = NaN, from its first number \"1\""}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.metrics);
    const std::string text = explain(sj(std::string("hp1ch 5 0\nhcw 2\nhcd 0\ncc2\n") +
                                        row.metrics + "\nch " + row.head + " 0 \"○A○B\n"));
    for (const char* says : row.says) EXPECT_NE(text.find(says), std::string::npos) << text;
    for (const char* never : {"-nan", "(NaN", "NaN]", "x = NaN;"})
      EXPECT_EQ(text.find(never), std::string::npos) << never << text;
  }
}

// A click record that does not read, after other problems: the problems in
// line order, the click record's saying that nothing is written and a later
// stop saying it comes once that line is mended; the picture keeps the rows
// of every problem.
TEST_F(ExplainTest, AClickRecordThatDoesNotReadStopsBeforeAnyLine) {
  const std::string drawing =
      sj("hcw 2 3 4\nhcd 0.5 1 1.5\ncn1\nch 0 0 20 0 \"受付日［］\nhp1ch x 0\ncn5\nch 0 0 20 0 "
         "\"○A\n");
  int status = -1;
  std::string text = forms(drawing, "en", status);
  EXPECT_EQ(status, 1);
  const std::size_t first = text.find("3 problems, the first at line 4:\n  line 4: ");
  const std::size_t click = text.find("\n  line 5: the first number of the click position, \"x\"");
  const std::size_t later = text.find("\n  line 7: size class 5");
  EXPECT_TRUE(first < click && click < later) << text;
  EXPECT_NE(text.find("shows the label \"クリック位置把握\", and none of the selected lines are "
                      "written"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("once line 5 is mended, a click stops here too, under the label "
                      "\"文字幅と文字間隔を把握\""),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("no click record"), std::string::npos) << text;
  text = forms(drawing, "ja", status);
  EXPECT_NE(text.find("選んだ文字はどれも書き出されません"), std::string::npos) << text;
  EXPECT_NE(text.find("5 行目を直しても、クリックするとこの行で止まり"), std::string::npos) << text;
  runIn(temp_.path(), tool_ + " --forms --svg p.svg", temp_.path() / "console");
  const std::string svg = readFile(temp_.path() / "p.svg");
  for (const char* row : {">line 4<", ">line 7<"}) {
    const std::size_t at = svg.find(row);
    ASSERT_NE(at, std::string::npos) << row << svg;
    EXPECT_NE(svg.rfind("class=\"row problem\"", at), std::string::npos) << row;
  }
}

// A text item whose word 3 does not read is named as a user counts: the
// third number of the item, with its value, in both languages.
TEST_F(ExplainTest, SaysWhichNumberOfAnItemDoesNotRead) {
  const std::string input = sj("hp1ch 1\nhcw 2\nhcd 0\nch 1 0 mm 0 \"○\n");
  const std::string plain = tool_;
  std::string text = explain(input);
  EXPECT_NE(text.find("line 4: the third number of the item, \"mm\", does not read"),
            std::string::npos)
      << text;
  tool_ += " --lang ja";
  text = explain(input);
  EXPECT_NE(text.find("4 行目: この文字の、3 つ目の数値「mm」が読めません"), std::string::npos)
      << text;
  tool_ = plain;
}

// The explanation of a click also notes the look-alikes, and
// says of an item with no glyph and no [] that it is written as it is.
TEST_F(ExplainTest, NotesFullWidthLookAlikes) {
  std::string text =
      explain(sj("hcw 2\nhcd 0\nch 0 0 0 0 \"受付日［］\nch 0 0 0 0 \"○＾お●\nch 0 0 0 0 \"○A 〇B\n"
                 "ch 0 0 0 0 \"□A ロB\n"));
  for (const char* note : {"note: the item holds ［］, which never gets the date",
                           "note: the item holds ＾お where a selection marker ^o● would stand",
                           "note: the item holds 〇, the kanji for zero",
                           "note: the item holds ロ (the katakana ro"}) {
    EXPECT_NE(text.find(note), std::string::npos) << note << text;
  }
  EXPECT_NE(text.find("and no []: it is written as it is"), std::string::npos) << text;
  EXPECT_EQ(text.find("so only its dates are filled in"), std::string::npos) << text;
}

// A drawing of many items gives a bounded report: the first items in full,
// a count of the rest, every problem counted (an item whose only mark is a
// look-alike is a problem, not a form item).
TEST_F(ExplainTest, FormsOfALargeDrawingStayBounded) {
  std::string drawing = "hp1ch 3.4 10\nhcw 2\nhcd 0.5\n";
  for (int i = 0; i < 100000; ++i)
    drawing += i % 1000 == 0 ? "ch 0 0 1 0 \"受付日［］\n" : "ch 0 0 1 0 \"○A□\n";
  int status = -1;
  const std::string text = forms(sj(drawing), "en", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(text.find("forms: 99900 form items, 199800 glyphs"), std::string::npos)
      << text.substr(0, 300);
  EXPECT_NE(text.find("100 problems, the first at line 4:"), std::string::npos);
  // The first 200 shown: one look-alike and 199 form items.
  EXPECT_NE(text.find("99701 more form items are not listed"), std::string::npos);
  EXPECT_LT(text.size(), 200u << 10);
  // The picture draws a few dozen of them, and says how many it left out.
  runIn(temp_.path(), tool_ + " --forms --svg p.svg", temp_.path() / "console");
  const std::string svg = readFile(temp_.path() / "p.svg");
  EXPECT_LT(svg.size(), 1u << 20);
  EXPECT_NE(svg.find("more forms are not drawn here"), std::string::npos);
}

// The picture of the forms stays readable: a long problem is wrapped within
// the picture's width, a long item draws a few hundred cells and says how
// many it left out beside its label, and forms past the 40th are counted.
TEST_F(ExplainTest, TheFormsPictureWrapsAndCounts) {
  std::string drawing = "hp1ch 3.4 10\nhcw 2 3 4\nhcd 0.5 1 1.5\ncn1\ncn5\nch 0 0 20 0 \"○A\ncn1\n";
  std::string item = "ch 0 0 20 0 \"";
  for (int i = 0; i < 1000; ++i) item += i % 10 == 0 ? "○" : "あ";
  drawing += item + "\n";
  for (int i = 0; i < 45; ++i) drawing += "ch 0 0 20 0 \"□A\n";
  writeFile(temp_.path() / "jwc_temp.txt", sj(drawing));
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    runIn(temp_.path(), tool_ + " --forms --svg p.svg --lang " + language,
          temp_.path() / "console");
    const std::string svg = readFile(temp_.path() / "p.svg");
    // Each problem line no wider than the plot, at 7.5 pixels a half-width
    // character and 13.5 a full-width one.
    std::size_t problemLines = 0;
    for (std::size_t at = 0;
         (at = svg.find("<text class=\"row problem\" x=\"110\"", at)) != std::string::npos; ++at) {
      const std::size_t start = svg.find('>', at) + 1;
      std::string text = svg.substr(start, svg.find("</text>", start) - start);
      for (const auto& [entity, letter] : {std::pair{"&quot;", "\""}, {"&amp;", "&"}}) {
        for (std::size_t e; (e = text.find(entity)) != std::string::npos;)
          text.replace(e, std::string_view(entity).size(), letter);
      }
      double width = 0;
      for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        width += byte < 0x80 ? 7.5 : (byte & 0xC0) == 0xC0 ? 13.5 : 0;
      }
      EXPECT_LE(width, 960) << text;
      ++problemLines;
    }
    EXPECT_GE(problemLines, 2u) << "the size-class problem, wrapped";
    std::size_t cells = 0;
    for (std::size_t at = 0; (at = svg.find("<rect class=\"cell", at)) != std::string::npos; ++at)
      ++cells;
    EXPECT_LT(cells, 40u * 300u);
    // Under the long item's label: most of its 1000 characters left out.
    const std::size_t note = svg.find(language == std::string("en") ? " left out<" : " 文字省略<");
    ASSERT_NE(note, std::string::npos);
    const std::size_t count = svg.rfind('>', note) + 1;
    EXPECT_GT(std::stoul(svg.substr(count, note - count)), 600u);
    const std::string opening = "<text class=\"tick\" x=\"8\" y=\"";
    EXPECT_EQ(svg.substr(svg.rfind("<text", note), opening.size()), opening);
    EXPECT_NE(
        svg.find(language == std::string("en") ? "7 more forms are not drawn here"
                                               : "ほかの 7 個のフォームはここには描いていません"),
        std::string::npos)
        << svg.substr(svg.size() - 400);
  }
}

// A text item of 40 MB is checked in memory that grows with the line, not
// with a record for each of its characters, and its picture and report stay
// small; a device as the file ends at once with what it is. (Linux: the
// memory is the tool's own there, not Wine's.)
TEST_F(ExplainTest, ALongItemIsCheckedInBoundedMemory) {
  if (std::getenv("FORMTEXT_UNDER_WINE") != nullptr) GTEST_SKIP() << "Linux only";
  std::string item = "ch 0 0 1 0 \"";
  while (item.size() < (40u << 20))
    item +=
        "\x81\x9B"
        "A\x81\xA0"
        "B ";
  writeFile(temp_.path() / "jwc_temp.txt", "hp1ch 3 0\nhcw 2\nhcd 0.5\n" + item + "\n");
  item.clear();
  item.shrink_to_fit();
  EXPECT_EQ(runIn(temp_.path(), tool_ + " --forms --svg p.svg", temp_.path() / "console"), 0);
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 600L << 10) << "KiB at the most";  // kilobytes on Linux
  const std::string text = readFile(temp_.path() / "console");
  EXPECT_NE(text.find("forms: 1 form item, 11983724 glyphs"), std::string::npos)
      << text.substr(0, 300);
  EXPECT_NE(text.find("more glyphs, not listed"), std::string::npos);
  EXPECT_LT(text.size(), 64u << 10);
  EXPECT_LT(fs::file_size(temp_.path() / "p.svg"), 256u << 10);
  EXPECT_EQ(runIn(temp_.path(), tool_ + " --forms /dev/zero", temp_.path() / "console"), 2);
  EXPECT_NE(readFile(temp_.path() / "console").find("/dev/zero: it is no file but a device"),
            std::string::npos);
}

}  // namespace
