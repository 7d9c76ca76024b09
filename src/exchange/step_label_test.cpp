#include "exchange/step_label.h"

#include <iconv.h>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// The tool never converts text; the test does, to hold every label byte
// against its readable form.
std::string cp932ToUtf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in(bytes), out(bytes.size() * 3 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inleft = in.size(), outleft = out.size();
  size_t rc = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<size_t>(-1)) << "not code page 932";
  out.resize(out.size() - outleft);
  return out;
}

TEST(StepLabelTest, EveryLabelIsItsCodePage932Text) {
  const std::pair<Step, const char*> table[] = {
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
      {Step::kLayoutStart,
       "文字列を全角半角区別しながら構造体の配列に左端x座標とセットで格納"},
      {Step::kStoreLeftX, "x座標格納"},
      {Step::kWidthClassTest, "半角か全角か "},
      {Step::kTwoByteStore, "全角の場合"},
      {Step::kOneByteStore, "半角の場合は1バイト格納::"},
      {Step::kOneByteCounted, "半角の場合は1バイトカウント"},
      {Step::kScanFromEnd, "文字列を1文字ずつ後ろからたどる"},
      {Step::kCompareClick,
       "クリックポイントが文字左側座標よりも大きければそいつが犯人"},
      {Step::kJoinCells, "文字列結合"},
  };
  for (const auto& [step, utf8] : table) {
    EXPECT_EQ(cp932ToUtf8(stepText(step)), utf8);
  }
  EXPECT_EQ(stepText(Step::kNone), "");
}

TEST(StepLabelTest, LabelsWithValuesRenderTheirFields) {
  StepLabel label;
  EXPECT_EQ(label.text(), "");
  label.setWidthClassTest(0);
  EXPECT_EQ(label.text(), std::string(stepText(Step::kWidthClassTest)) + "0");
  label.setWidthClassTest(18446744073709551615u);
  EXPECT_EQ(label.text(), std::string(stepText(Step::kWidthClassTest)) +
                              "18446744073709551615");
  std::string line = "ch 1 2 3 4 \"A\x81\x9B";
  label.setLayoutLine(12, line);
  label.setOneByteStore(13, 'A');
  EXPECT_EQ(label.text(),
            std::string(stepText(Step::kOneByteStore)) + "13::12::A::" + line);
  label.set(Step::kJoinCells);
  EXPECT_EQ(label.text(), stepText(Step::kJoinCells));
}

}  // namespace
}  // namespace formtext
