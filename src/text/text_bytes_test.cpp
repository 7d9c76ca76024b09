#include "text/text_bytes.h"

#include <gtest/gtest.h>

#include "boundary_search.h"

namespace formtext {
namespace {

TEST(IsLeadByteTest, CodePage932Ranges) {
  for (unsigned b : {0x81u, 0x9Fu, 0xE0u, 0xFCu, 0x8Eu}) {
    EXPECT_TRUE(isLeadByte(static_cast<char>(b))) << b;
  }
  for (unsigned b : {0x00u, 0x41u, 0x7Fu, 0x80u, 0xA0u, 0xDFu, 0xFDu, 0xFFu}) {
    EXPECT_FALSE(isLeadByte(static_cast<char>(b))) << b;
  }
}

TEST(ReplaceAllTest, ReplacesEveryOccurrenceOnce) {
  EXPECT_EQ(replaceAll("a[][]b", "[]", "[x]"), "a[x][x]b");
  EXPECT_EQ(replaceAll("\x81\x9B^o\x81\x9C\x81\x9B^o\x81\x9C", "^o\x81\x9C", ""),
            "\x81\x9B\x81\x9B");
  EXPECT_EQ(replaceAll("[]", "[]", "[[]]"), "[[]]");  // not searched again
  EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");      // no overlaps
  EXPECT_EQ(replaceAll("", "[]", "x"), "");
}

TEST(ReplaceAllTest, LeavesTwoByteCharactersWhole) {
  // ー] holds the bytes of "[]", ／o● those of "^o●": neither is an
  // occurrence, since each begins on a second byte.
  EXPECT_EQ(replaceAll("\x81\x5B]", "[]", "[d]"), "\x81\x5B]");
  EXPECT_EQ(replaceAll("\x81\x5Eo\x81\x9C", "^o\x81\x9C", ""), "\x81\x5Eo\x81\x9C");
  // After the two-byte character, a real one still counts.
  EXPECT_EQ(replaceAll("\x81\x5B][]", "[]", "[d]"), "\x81\x5B][d]");
  // 氏妁 (8E 81 9B 41) holds no ○.
  EXPECT_FALSE(containsAtBoundary("\x8E\x81\x9B\x41", "\x81\x9B"));
  EXPECT_EQ(findAtBoundary("A\x8E\x81\x81\x9B", "\x81\x9B"), 3u);
}

// The plain definition: walk from the start, a lead byte takes the next.
std::size_t referenceFind(std::string_view text, std::string_view needle, std::size_t from) {
  for (std::size_t i = 0; i < text.size(); i += isLeadByte(text[i]) ? 2 : 1) {
    if (i >= from && text.substr(i, needle.size()) == needle) return i;
  }
  return std::string_view::npos;
}

TEST(FindAtBoundaryTest, AgreesWithTheWalkFromTheStart) {
  // Random texts over bytes that make boundaries hard: lead bytes that are
  // also trail bytes, and the bytes of the needles.
  const char alphabet[] = {'\x81', '\x9B', '\xE0', '[', ']', '^', 'o', '\x9C', 'a', '\x5B', '\xFC'};
  const std::string_view needles[] = {"[]", "^o\x81\x9C", "\x81\x9B", "o"};
  unsigned seed = 12345;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = round % 40;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % sizeof alphabet];
    }
    for (std::string_view needle : needles) {
      std::size_t from = 0;
      for (;;) {
        std::size_t want = referenceFind(text, needle, from);
        ASSERT_EQ(findAtBoundary(text, needle, from), want) << text;
        if (want == std::string_view::npos) break;
        from = want + needle.size();
        if (from < text.size() && referenceFind(text, "", from) != from) break;
      }
    }
  }
}

TEST(SplitWordsTest, FillsTheSlotsItHas) {
  WordSlots words = splitWords("ch 10 20", 6);
  ASSERT_EQ(words.size(), 6u);
  EXPECT_EQ(words[0], "ch");
  EXPECT_EQ(words[1], "10");
  EXPECT_EQ(words[2], "20");
  EXPECT_EQ(words[3], "");
  EXPECT_EQ(words[5], "");

  words = splitWords(" \ta  \r\n b\v", 2);
  EXPECT_EQ(words[0], "a");
  EXPECT_EQ(words[1], "b");

  words = splitWords("a b c d", 2);  // words past the n-th are not read
  EXPECT_EQ(words[1], "b");

  // Bytes from 0x80 up never split a word, two-byte characters included.
  words = splitWords("\x81\x40x \x85\xA0", 3);
  EXPECT_EQ(words[0], "\x81\x40x");
  EXPECT_EQ(words[1], "\x85\xA0");
}

TEST(SplitOnBlankTest, EveryBlankEndsAField) {
  using Fields = std::vector<std::string_view>;
  EXPECT_EQ(splitOnBlank("hcw 1  2 "), (Fields{"hcw", "1", "", "2"}));
  EXPECT_EQ(splitOnBlank("a\tb c"), (Fields{"a\tb", "c"}));
  EXPECT_EQ(splitOnBlank(" a"), (Fields{"", "a"}));
  EXPECT_EQ(splitOnBlank(""), Fields{});
  EXPECT_EQ(splitOnBlank(" "), Fields{""});
}

}  // namespace
}  // namespace formtext
