/*
 * Holds the step table kSteps against three other statements of the same labels: the texts written
 * out here, the table in docs/labels.md and the lists in the two user's guides. Labels are
 * converted from code page 932 with cp932ToUtf8 before they are compared with those UTF-8 texts.
 * The documents are read at run time below FORMTEXT_SOURCE_DIR, so the tests need the source tree.
 * Changing a label means changing its other copies too.
 */
#include "exchange/step_label.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cp932_text.h"

#include "platform/platform.h"
#include "text/text_bytes.h"

namespace formtext {
namespace {

TEST(StepLabelTest, EveryLabelIsItsCodePage932Text) {
  const std::pair<Step, const char*> table[] = {
      {Step::kNone, ""},
      {Step::kClickRecord, "クリック位置把握"},
      {Step::kWidthRecord, "文字幅を配列に回収"},
      {Step::kSpacingRecord, "文字間隔を配列に回収"},
      {Step::kClassRecord, "文字種観察"},
      {Step::kTextItemSearch, "ch||cvサーチ"},
      {Step::kBracketSearch, "ch発見→[]がある？"},
      {Step::kGetDate, "現在日時を取得する"},
      {Step::kGlyphSearch, "ch発見→○か●がある？"},
      {Step::kMetrics, "文字幅と文字間隔を把握"},
      {Step::kHeadX, "先頭のx座標を把握"},
      {Step::kMarkerRemoval, "^o●を除却"},
      {Step::kLayoutStart, "文字列を全角半角区別しながら構造体の配列に左端x座標とセットで格納"},
      {Step::kStoreLeftX, "x座標格納"},
      {Step::kWidthClassTest, "半角か全角か "},
      {Step::kTwoByteStore, "全角の場合"},
      {Step::kOneByteStore, "半角の場合は1バイト格納::"},
      {Step::kOneByteCounted, "半角の場合は1バイトカウント"},
      {Step::kScanFromEnd, "文字列を1文字ずつ後ろからたどる"},
      {Step::kCompareClick, "クリックポイントが文字左側座標よりも大きければそいつが犯人"},
      {Step::kJoinCells, "文字列結合"},
  };
  // One index runs over both tables below, so a difference in size must end the test here;
  // EXPECT_EQ would go on and could read past the end of table.
  ASSERT_EQ(std::size(table), kSteps.size());
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    EXPECT_EQ(kSteps[i].step, table[i].first) << "kSteps stands in the order of Step";
    EXPECT_EQ(cp932ToUtf8(kSteps[i].label), table[i].second);
    EXPECT_FALSE(kSteps[i].doesEn.empty());
    EXPECT_FALSE(kSteps[i].doesJa.empty());
  }
  StepLabel label;
  EXPECT_EQ(labelText(label), "");
  label.set(Step::kJoinCells);
  // The last entry of table is kJoinCells, and the loop has compared the order, so back() is the
  // entry whose label is expected.
  EXPECT_EQ(labelText(label), kSteps.back().label);
}

// The table of labels in docs/labels.md says what the step table says.
TEST(StepLabelTest, TheDocumentedTableIsTheStepTable) {
  std::ifstream in(FORMTEXT_SOURCE_DIR "/docs/labels.md", std::ios::binary);
  ASSERT_TRUE(in) << "docs/labels.md";
  std::stringstream doc;
  doc << in.rdbuf();
  for (const StepInfo& info : kSteps) {
    if (info.step == Step::kNone) continue;
    // The label of kWidthClassTest ends in a space. It is dropped because the row adds its own
    // space before the bar.
    std::string label = cp932ToUtf8(info.label);
    while (label.ends_with(' ')) label.pop_back();
    std::string escaped;
    // A bare bar would end the Markdown cell, so "ch||cv" is searched for as "ch\|\|cv".
    for (char c : label) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
    const std::string row = "| " + escaped + " | " + std::string(info.doesEn) + " | " +
                            std::string(info.causeEn) + " |";
    EXPECT_NE(doc.str().find(row), std::string::npos) << "docs/labels.md lacks the row\n" << row;
  }
}

// The user's guides list every label a run can end on, byte for byte.
TEST(StepLabelTest, TheGuidesListTheLabelsARunCanEndOn) {
  std::set<std::string> reported;
  for (const StepInfo& info : kSteps) {
    if (info.reported && info.step != Step::kNone) reported.insert(cp932ToUtf8(info.label));
  }
  for (const char* guide : {"/package/guide-ja.txt", "/package/guide-en.txt"}) {
    std::ifstream in(std::string(FORMTEXT_SOURCE_DIR) + guide, std::ios::binary);
    ASSERT_TRUE(in) << guide;
    std::set<std::string> listed;
    for (std::string line; std::getline(in, line);) {
      // Each bracket takes three bytes in UTF-8. With the opening one at 0 and the closing one at
      // 9, the label is the 6 bytes from offset 3.
      const std::size_t open = line.find("【");
      const std::size_t close = line.find("】");
      if (open != std::string::npos && close != std::string::npos && close > open)
        listed.insert(line.substr(open + 3, close - open - 3));
    }
    // Comparing sets catches a label the guide lacks as well as one it lists needlessly; repeats
    // and order don't matter.
    EXPECT_EQ(listed, reported) << guide;
  }
}

}  // namespace
}  // namespace formtext
