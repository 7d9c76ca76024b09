#include "text/char_scan.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "find_mark.h"
#include "text/byte_classes.h"
#include "text/glyphs.h"

namespace formtext {
namespace {

// Character starts by the plain walk from the start.
std::vector<bool> startsByWalk(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (std::size_t p = 0; p < text.size(); p += isLeadByte(text[p]) ? 2 : 1) starts[p] = true;
  return starts;
}

// Bytes that make every mark likely: lead and trail ranges, the glyph and
// marker bytes, brackets.
std::string randomText(std::mt19937& rng, std::size_t size) {
  static const unsigned char kBytes[] = {0x81, 0x9B, 0xFC, 0x9C, 0xA0, 0xA1, 0x5B,
                                         0x5D, 0x5E, 0x6F, 0x9F, 0xE0, 0x40, 'a',
                                         ' ',  0x80, 0xFD, 0x22, 0x88, 0x5B};
  std::string text(size, '\0');
  for (char& c : text) {
    c = rng() % 8 == 0 ? static_cast<char>(rng() % 256)
                       : static_cast<char>(kBytes[rng() % sizeof kBytes]);
  }
  return text;
}

TEST(TrailMaskTest, RunsOfLeadBytesPairUp) {
  bool carry = false;
  // L L L x: trails at 1 and 3; L L x: trail at 1.
  EXPECT_EQ(trailMask(0b0111, carry), 0b1010u);
  EXPECT_FALSE(carry);
  EXPECT_EQ(trailMask(0b0011, carry), 0b0010u);
  // x L L L y: the run starts odd: trails at 2 and 4.
  EXPECT_EQ(trailMask(0b01110, carry), 0b10100u);
  // A lead at bit 63 that starts a character carries into the next block.
  EXPECT_EQ(trailMask(std::uint64_t{1} << 63, carry), 0u);
  EXPECT_TRUE(carry);
  EXPECT_EQ(trailMask(0b1, carry), 0b1u);  // a trail, though in the lead range
  EXPECT_FALSE(carry);
}

TEST(MarkScannerTest, StartsAndMarksAgreeWithThePlainWalk) {
  std::mt19937 rng(11);
  for (int round = 0; round < 6000; ++round) {
    // Every other round reads the last block in place, with marks in the
    // bytes past the text that must not count.
    // Every third round is dense with glyphs, which the scan takes by mask.
    std::string bytes = randomText(rng, rng() % 400 + 64);
    if (round % 3 == 0) {
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (rng() % 2) bytes.replace(i, 2, kGlyphs[rng() % kGlyphs.size()].bytes);
      }
    }
    const std::string_view text = std::string_view(bytes).substr(0, bytes.size() - 64);
    const std::vector<bool> starts = startsByWalk(text);
    MarkScanner scanner(PaddedView::promised(text), 0);
    std::size_t seen = 0;
    for (BlockMarks block; scanner.next(block);) {
      for (unsigned i = 0; i < 64; ++i) {
        const std::size_t p = block.base + i;
        const bool start = (block.starts >> i) & 1;
        if (p >= text.size()) {
          ASSERT_FALSE(start);
          continue;
        }
        ++seen;
        ASSERT_EQ(start, starts[p]) << round << " at " << p;
        const std::string_view rest = text.substr(p);
        const Glyph* glyph = start && rest.size() >= 2 ? glyphOf(rest.substr(0, 2)) : nullptr;
        ASSERT_EQ(((block.glyphs >> i) & 1) != 0, glyph != nullptr) << p;
        ASSERT_EQ(((block.formGlyphs >> i) & 1) != 0, glyph && glyph->makesForm) << p;
        ASSERT_EQ(((block.dates >> i) & 1) != 0, start && rest.starts_with("[]")) << p;
        ASSERT_EQ(((block.markers >> i) & 1) != 0, start && rest.starts_with(kSelectedMarker)) << p;
      }
    }
    ASSERT_EQ(seen, text.size());
  }
}

TEST(MarkScannerTest, ReadsNothingPastTheTextsEnd) {
  // The view ends inside "[]" and inside a glyph: neither is marked.
  const std::string bytes = std::string(70, 'a') + "[]" + "\x81\x9B";
  auto dates = [](const BlockMarks& b) { return b.dates; };
  auto glyphs = [](const BlockMarks& b) { return b.glyphs; };
  EXPECT_EQ(findMark(std::string_view(bytes.data(), 71), 0, dates), std::string_view::npos);
  EXPECT_EQ(findMark(std::string_view(bytes.data(), 73), 0, dates), 70u);
  EXPECT_EQ(findMark(std::string_view(bytes.data(), 73), 0, glyphs), std::string_view::npos);
  EXPECT_EQ(findMark(bytes, 0, [](const BlockMarks& b) { return b.glyphs; }), 72u);
}

TEST(LineMarksTest, FirstMarksAgreeWithTheScan) {
  std::mt19937 rng(13);
  for (int round = 0; round < 2000; ++round) {
    // Up to 16 blocks.
    const std::string text = std::string(rng() % 900, 'a') + randomText(rng, rng() % 200);
    const PaddedText padded(text);
    const LineMarks marks(padded);
    const FirstMarks& first = marks.first();
    EXPECT_EQ(first.date, findMark(text, 0, [](const BlockMarks& b) { return b.dates; }));
    EXPECT_EQ(first.formGlyph, findMark(text, 0, [](const BlockMarks& b) { return b.formGlyphs; }));
    EXPECT_EQ(first.marker, findMark(text, 0, [](const BlockMarks& b) { return b.markers; }));
  }
}

// A text said to hold no date and no form glyph holds none at a character
// start; a pair cut by the text's end is not taken for one.
TEST(MayHoldDateOrFormTest, NoIsSure) {
  std::mt19937 rng(17);
  int nos = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = randomText(rng, rng() % 150);
    std::string padded = text + std::string(65, rng() % 2 ? ']' : '\x9B');
    const std::string_view view(padded.data(), text.size());
    if (mayHoldDateOrForm(PaddedView::promised(view))) continue;
    ++nos;
    const LineMarks marks(PaddedView::promised(view));
    ASSERT_EQ(marks.first().date, std::string_view::npos) << round;
    ASSERT_EQ(marks.first().formGlyph, std::string_view::npos) << round;
  }
  EXPECT_GT(nos, 1000);
  const std::string cut = "ab[" + std::string(65, ']');
  EXPECT_FALSE(mayHoldDateOrForm(PaddedView::promised(std::string_view(cut.data(), 3))));
  EXPECT_TRUE(mayHoldDateOrForm(PaddedView::promised(std::string_view(cut.data(), 4))));
  const std::string box = std::string(63, 'x') + "\x81\xA0" + std::string(65, '\0');
  EXPECT_TRUE(mayHoldDateOrForm(PaddedView::promised(std::string_view(box.data(), 65))));
  EXPECT_FALSE(mayHoldDateOrForm(PaddedView::promised(std::string_view(box.data(), 64))));
}

}  // namespace
}  // namespace formtext
