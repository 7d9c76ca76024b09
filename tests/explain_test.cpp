// Runs the real formtext-explain (named by FORMTEXT_EXPLAIN) on files and
// checks what it says and draws.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "test_files.h"

namespace {

using namespace formtext_test;

class ExplainTest : public ::testing::Test {
 protected:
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
    std::string text = readFile(temp_.path() / "console");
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
  EXPECT_NE(text.find("size class cn1, alignment 0: width 2, spacing 0.5"), std::string::npos)
      << text;
  EXPECT_NE(text.find("head x 0 = reference x 0 - extent 20 * alignment 0 / 2"), std::string::npos)
      << text;
  EXPECT_NE(text.find("     1  ○  0  glyph  <- hit\n"
                      "     2  A  2.5\n"
                      "     3  ○  4  glyph\n"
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

TEST_F(ExplainTest, SaysWhyNothingWasHit) {
  EXPECT_NE(explain(worked("0")).find("no hit: the click at x = 0 lies left of every glyph"),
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
  EXPECT_NE(text.find("the run failed in pass 2 at line 3 under the label "
                      "\"文字幅と文字間隔を把握\": selecting width and spacing"),
            std::string::npos)
      << text;
  text = explain("hp1ch x\n");
  EXPECT_NE(text.find("failed in pass 1 at line 1 under the label \"クリック位置把握\""),
            std::string::npos)
      << text;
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
  EXPECT_EQ(cells, 12u + 14u + 18u);
  EXPECT_EQ(hits, 2u);
  EXPECT_NE(svg.find("<line class=\"click\""), std::string::npos);
  EXPECT_NE(svg.find("data-x=\"17.5\""), std::string::npos);
  EXPECT_NE(svg.find(">中</text>"), std::string::npos);
}

}  // namespace
