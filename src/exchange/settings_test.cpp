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
      {"\xFF\xFE[\0d\0a\0t\0e\0]\0", DateStyle::kIso, Problem::kNone},  // UTF-16: nothing reads
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.bytes));
    const Settings settings = parseSettings(row.bytes);
    EXPECT_EQ(settings.dateStyle, row.style);
    EXPECT_EQ(settings.problem, row.problem);
    EXPECT_EQ(settings.fromFile, row.problem == Problem::kNone && row.style != DateStyle::kIso);
  }
  EXPECT_EQ(parseSettings("[date]\nstyle = reiwa\n").value, "reiwa");
}

// The example that the zip ships, copied as formtext.ini, chooses wareki.
TEST(SettingsTest, TheShippedExampleReads) {
  std::ifstream in(FORMTEXT_SOURCE_DIR "/package/formtext.ini.example", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const Settings settings = parseSettings(bytes.str());
  EXPECT_EQ(settings.problem, Settings::Problem::kNone);
  EXPECT_EQ(settings.dateStyle, DateStyle::kWareki);
}

// The README's table of styles says what the tool's table says.
TEST(SettingsTest, TheReadmeTableIsTheStyleTable) {
  std::ifstream in(FORMTEXT_SOURCE_DIR "/README.md", std::ios::binary);
  ASSERT_TRUE(in) << "README.md";
  std::stringstream readme;
  readme << in.rdbuf();
  for (const DateStyleInfo& info : kDateStyles) {
    const std::string name = "`" + std::string(info.name) + "`" +
                             (info.style == DateStyle::kIso ? " (the default)" : "");
    const std::string row = "| " + name + " | `" + cp932ToUtf8(info.example) + "` | `" +
                            cp932ToUtf8(info.secondExample) + "` |";
    EXPECT_NE(readme.str().find(row), std::string::npos) << "README lacks the row\n" << row;
  }
}

}  // namespace
}  // namespace formtext
