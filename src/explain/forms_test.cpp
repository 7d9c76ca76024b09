#include "explain/forms.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/exchange_run.h"
#include "in_memory.h"

namespace formtext {
namespace {

const DateSource& today() {
  static const DateSource source = fixedDate({2026, 12, 24});
  return source;
}

// The answer's last line, without its line end.
std::string answerOf(const std::string& input) {
  std::string out;
  {
    StringSink sink(out);
    exchangeBytes(input, today(), sink);
  }
  out.resize(out.size() - 2);
  return out.substr(out.rfind('\n') + 1);
}

// The shortest text that reads back as x, as a click record holds it.
std::string clickText(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

// For random form items, a click just inside each end of each glyph's zone
// flips that glyph in the tool's own answer, and a click just outside flips
// another or none: the zones that --forms reports are the tool's.
TEST(FormsTest, EveryZoneIsWhereTheToolFlipsTheGlyph) {
  static const char* const kPieces[] = {
      "\x81\x9B", "\x81\x9B^o\x81\x9C", "\x81\xFC", "\x81\x9C", "\x81\xA0", "\x81\xA1",
      "A",        "\x8A\xBF",           " ",        "[]"};
  // Rising, flat and falling metrics, and two whose one-byte and two-byte
  // steps go opposite ways, so that a later glyph may start left of the
  // next one.
  static const char* const kMetrics[] = {"cn1",          "cn0 2 0 0.5", "cn0 1.5 0 0",
                                         "cn0 0 0 1",    "cn0 -2 0 1",  "cn0 2 0 -3",
                                         "cn0 2 0 -1.5", "cn0 -2 0 1.5"};
  std::mt19937 rng(35);
  std::size_t checked = 0;
  for (int item = 0; item < 3000; ++item) {
    std::string text;
    for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n) text += kPieces[rng() % 10];
    const std::string head = "hcw 2 3 4\nhcd 0.5 1 1.5\n" + std::string(kMetrics[rng() % 8]) +
                             "\ncc" + std::to_string(rng() % 3) + "\n";
    const std::string line = "ch " + std::to_string(static_cast<int>(rng() % 41) - 20) + " 0 " +
                             std::to_string(rng() % 30) + " 0 \"" + text;
    const std::string file = head + line + "\n";
    const FormsReport report = checkForms(file, today());
    if (report.shown.empty() || !report.shown[0].form) continue;
    const FormItem& form = report.shown[0];
    // The answer with nothing flipped, and where each character starts in it.
    std::string plain = answerOf("hp1ch nan 0\n" + file);
    const std::size_t start = plain.find('"') + 1;
    std::vector<std::size_t> at;
    for (std::size_t p = start; const ShownCell& cell : form.cells) {
      at.push_back(p);
      p += cell.bytes.size();
    }
    auto expected = [&](double click) {
      for (const GlyphZone& zone : form.glyphs) {
        if (click > zone.leftX && click <= zone.zoneEnd) {
          std::string flipped = plain;
          flipped.replace(at[zone.cell], zone.bytes.size(), zone.writes);
          return flipped;
        }
      }
      return plain;
    };
    constexpr double kUp = std::numeric_limits<double>::infinity();
    for (const GlyphZone& zone : form.glyphs) {
      std::vector<double> clicks = {zone.leftX, std::nextafter(zone.leftX, kUp)};
      if (std::isfinite(zone.zoneEnd))
        clicks.insert(clicks.end(), {zone.zoneEnd, std::nextafter(zone.zoneEnd, kUp)});
      for (const double click : clicks) {
        if (std::isnan(click)) continue;
        std::string input = "hp1ch " + clickText(click) + " 0\n";
        input += file;
        ASSERT_EQ(answerOf(input), expected(click)) << input;
        ++checked;
      }
      // Inside the zone, the glyph itself is the one flipped.
      if (!zone.empty()) {
        const std::string flipped = expected(std::nextafter(zone.leftX, kUp));
        EXPECT_EQ(flipped.compare(at[zone.cell], zone.writes.size(), zone.writes), 0) << line;
      }
    }
  }
  EXPECT_GT(checked, 10000u);
}

}  // namespace
}  // namespace formtext
