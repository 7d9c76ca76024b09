/*
 * Checks the settings parser on byte strings held in tables, and checks two shipped texts against
 * the code. The table tests call parseSettings directly, so they need no file beside the
 * executable; one covers the style and problem of a whole file, the other the notes on single
 * lines. The last two tests open files under FORMTEXT_SOURCE_DIR, so they need the source tree at
 * run time.
 */
#include "exchange/settings.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cp932_text.h"

#include "platform/platform.h"
#include "text/text_bytes.h"

namespace formtext {
namespace {

using Problem = Settings::Problem;

// Rows with a problem expect kIso as well, since a file that cannot be used must leave the default
// style in place.
TEST(SettingsTest, AFileGivesItsStyleOrIsAsNone) {
  const struct {
    std::string_view bytes;
    DateStyle style;
    Problem problem;
  } table[] = {
      {"", DateStyle::kIso, Problem::kNone},
      {"[date]\nstyle = wareki\n", DateStyle::kWareki, Problem::kNone},
      {"\xEF\xBB\xBF[date]\r\nstyle=kanji\r\n", DateStyle::kKanji, Problem::kNone},  // a BOM
      {"; 日付\n# comment\n [ Date ] \n\tSTYLE\t=  Slash-Padded \n", DateStyle::kSlashPadded,
       Problem::kNone},
      // Code page 932 text in a comment, and another section before.
      {"; \x93\xFA\x95\x74\n[other]\nkey = 1\n[date]\nstyle = wareki-short",
       DateStyle::kWarekiShort, Problem::kNone},
      {"[date]\nstyle = iso\nstyle = slash\n", DateStyle::kSlash, Problem::kNone},  // the last
      {"[date]\nstyle = reiwa\n", DateStyle::kIso, Problem::kUnknownStyle},
      {"[date]\nstyle =\n", DateStyle::kIso, Problem::kUnknownStyle},
      {"style = wareki\n", DateStyle::kIso, Problem::kWrongSection},
      {"[dates]\nstyle = wareki\n", DateStyle::kIso, Problem::kWrongSection},
      {"[date]\nformat = wareki\n", DateStyle::kIso, Problem::kNone},
      {std::string_view("\xFF\xFE[\0d\0a\0t\0e\0]\0", 14), DateStyle::kIso, Problem::kUtf16},
  };
  for (const auto& row : table) {
    // Names the failing row by its input, as all rows share the same expectations below.
    SCOPED_TRACE(std::string(row.bytes));
    const Settings settings = parseSettings(row.bytes);
    EXPECT_EQ(settings.dateStyle, row.style);
    EXPECT_EQ(settings.problem, row.problem);
    // Holds for these rows because none of them ends with iso as its chosen style: the two that
    // expect kIso without a problem give no style at all. A row that chose iso would set fromFile
    // too and need another check.
    EXPECT_EQ(settings.fromFile, row.problem == Problem::kNone && row.style != DateStyle::kIso);
  }
  // The rejected value is kept without the spaces around it, for the explanation to show.
  EXPECT_EQ(parseSettings("[date]\nstyle = reiwa\n").value, "reiwa");
}

// Each line that means nothing to the tool is noted with its number and
// its text as written, and the style stays the default.
TEST(SettingsTest, LinesThatMeanNothingAreNotedWhereTheyStand) {
  using Note = Settings::Note;
  const struct {
    std::string_view bytes;
    std::size_t line;
    Note note;
    std::string_view text;
  } table[] = {
      {"[date]\nstlye = wareki\n", 2, Note::kUnknownName, "stlye = wareki"},
      {"[date]\n; a comment\nstyle wareki\n", 3, Note::kNoEquals, "style wareki"},
      {"[date]\nstyle\xEF\xBC\x9Dwareki\n", 2, Note::kWideEquals,
       "style\xEF\xBC\x9Dwareki"},  // UTF-8 ＝
      {"[date]\r\nstyle\x81\x81wareki\r\n", 2, Note::kWideEquals, "style\x81\x81wareki"},  // cp932
      {"[date]\nstyle\xE3\x80\x80= wareki\n", 2, Note::kWideSpace, "style\xE3\x80\x80= wareki"},
      {"[date]\nstyle = \xE5\x92\x8C\xE6\x9A\xA6\n", 2, Note::kUnknownStyle,  // 和暦, UTF-8
       "style = \xE5\x92\x8C\xE6\x9A\xA6"},
      {"style = wareki\n", 1, Note::kOutsideDate, "style = wareki"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.bytes));
    const Settings settings = parseSettings(row.bytes);
    EXPECT_EQ(settings.dateStyle, DateStyle::kIso);
    // ASSERT rather than EXPECT, because the lines below index notes[0]; it also proves that
    // comment lines and section lines add no note of their own.
    ASSERT_EQ(settings.notes.size(), 1u);
    EXPECT_EQ(settings.notes[0].line, row.line);
    EXPECT_EQ(settings.notes[0].note, row.note);
    EXPECT_EQ(settings.notes[0].text, row.text);
  }
  EXPECT_TRUE(parseSettings("[date]\nstyle = \xE5\x92\x8C\xE6\x9A\xA6\n").utf8);
  // 0x98 cannot begin a UTF-8 character, so the first byte above ASCII already settles it.
  EXPECT_FALSE(parseSettings("[date]\nstyle = \x98\x61\x97\xEF\n").utf8);  // cp932 和暦
  EXPECT_TRUE(parseSettings("[date]\nstyle = wareki\n").notes.empty());
}

// The example that the zip ships, copied as formtext.ini, chooses wareki.
TEST(SettingsTest, TheShippedExampleReads) {
  // Binary mode hands the parser the line ends as they are stored. FORMTEXT_SOURCE_DIR must be a
  // string literal, as it is joined to the path at compile time.
  std::ifstream in(FORMTEXT_SOURCE_DIR "/package/formtext.ini.example", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The temporary string lives until the call returns, and that is enough: Settings holds copies,
  // no views into the bytes.
  const Settings settings = parseSettings(bytes.str());
  EXPECT_EQ(settings.problem, Settings::Problem::kNone);
  EXPECT_EQ(settings.dateStyle, DateStyle::kWareki);
}

// The table of styles in docs/date-styles.md says what the tool's table says.
TEST(SettingsTest, TheDocumentedTableIsTheStyleTable) {
  std::ifstream in(FORMTEXT_SOURCE_DIR "/docs/date-styles.md", std::ios::binary);
  ASSERT_TRUE(in) << "docs/date-styles.md";
  std::stringstream doc;
  doc << in.rdbuf();
  for (const DateStyleInfo& info : kDateStyles) {
    const std::string name = "`" + std::string(info.name) + "`" +
                             (info.style == DateStyle::kIso ? " (the default)" : "");
    // The examples are kept in code page 932 and the document is searched as UTF-8, so they are
    // converted before the row is put together.
    const std::string row = "| " + name + " | `" + cp932ToUtf8(info.example) + "` | `" +
                            cp932ToUtf8(info.secondExample) + "` |";
    // EXPECT lets the loop go on, so one run lists every missing row. Each row is searched for on
    // its own, whatever its place in the document.
    EXPECT_NE(doc.str().find(row), std::string::npos) << "docs/date-styles.md lacks the row\n"
                                                      << row;
  }
}

}  // namespace
}  // namespace formtext
