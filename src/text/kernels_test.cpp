#include "text/kernels.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "text/byte_classes.h"

namespace formtext {
namespace {

// Blocks of bytes that make every class likely: lead and trail ranges, the
// glyph and marker bytes, brackets, line feeds; every eighth byte any.
std::string randomBlock(std::mt19937& rng, std::size_t size) {
  static const unsigned char kBytes[] = {0x81, 0x9B, 0xFC, 0x9C, 0xA0, 0xA1, 0x5B, 0x5D,
                                         0x5E, 0x6F, 0x9F, 0xE0, 0x40, 'a',  ' ',  0x80,
                                         0xFD, '\n', 'h',  0xDF, 0xE0, 0x7F};
  std::string text(size, '\0');
  for (char& c : text) {
    c = rng() % 8 == 0 ? static_cast<char>(rng() % 256)
                       : static_cast<char>(kBytes[rng() % sizeof kBytes]);
  }
  return text;
}

// The plain forms hold to their contracts byte by byte, and the vector
// forms, where this build has them, to the plain ones.
void expectKernelsAgree(const unsigned char* p) {
  ByteClasses b;
  GlyphTrails t;
  LineFeedsAnd f;
  for (unsigned i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (isLeadByte(static_cast<char>(p[i]))) b.lead |= bit;
    if (p[i] == 0x81) b.glyphLead |= bit;
    if (p[i] == '[' || p[i] == '^') b.opener |= bit;
    const Glyph* glyph = glyphWithTrail(static_cast<char>(p[i + 1]));
    if (glyph != nullptr) t.trail |= bit;
    if (glyph != nullptr && glyph->makesForm) t.formTrail |= bit;
    if (p[i] == '\n') f.lineFeeds |= bit;
    if (p[i] == 'h') f.equal |= bit;
  }
  const ByteClasses classes = byteClassesScalar(p);
  const GlyphTrails trails = glyphTrailsScalar(p);
  const LineFeedsAnd feeds = lineFeedsAndScalar(p, 'h');
  ASSERT_EQ(classes.lead, b.lead);
  ASSERT_EQ(classes.glyphLead, b.glyphLead);
  ASSERT_EQ(classes.opener, b.opener);
  ASSERT_EQ(trails.trail, t.trail);
  ASSERT_EQ(trails.formTrail, t.formTrail);
  ASSERT_EQ(feeds.lineFeeds, f.lineFeeds);
  ASSERT_EQ(feeds.equal, f.equal);
#ifdef FORMTEXT_SSE2
  const ByteClasses vector = byteClassesSse2(p);
  ASSERT_EQ(vector.lead, classes.lead);
  ASSERT_EQ(vector.glyphLead, classes.glyphLead);
  ASSERT_EQ(vector.opener, classes.opener);
  ASSERT_EQ(glyphTrailsSse2(p).trail, trails.trail);
  ASSERT_EQ(glyphTrailsSse2(p).formTrail, trails.formTrail);
  ASSERT_EQ(lineFeedsAndSse2(p, 'h').lineFeeds, feeds.lineFeeds);
  ASSERT_EQ(lineFeedsAndSse2(p, 'h').equal, feeds.equal);
#endif
}

TEST(KernelsTest, EachFormGivesTheBytesOwnClasses) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    const std::string block = randomBlock(rng, 65);
    expectKernelsAgree(reinterpret_cast<const unsigned char*>(block.data()));
  }
  // Every byte value, in every lane.
  std::string all(256 + 65, '\0');
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char>(i);
  for (std::size_t at = 0; at < 256; at += 16) {
    expectKernelsAgree(reinterpret_cast<const unsigned char*>(all.data()) + at);
  }
}

}  // namespace
}  // namespace formtext
