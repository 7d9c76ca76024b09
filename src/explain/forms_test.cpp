#include "explain/forms.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <set>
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

// The run's stop as the tool's answer shows it: the line it failed at and
// the label written in its place; line 0 where it did not stop.
struct Stop {
  std::size_t line = 0;
  std::string label;
  bool operator==(const Stop&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Stop& stop) {
  return os << "line " << stop.line << " label " << testing::PrintToString(stop.label);
}

Stop stopOf(const std::string& input) {
  std::string out;
  {
    StringSink sink(out);
    exchangeBytes(input, today(), sink);
  }
  if (out.empty() || out.ends_with("\r\n")) return {};
  const std::size_t end = out.rfind("\r\n");
  const std::string label = end == std::string::npos ? out : out.substr(end + 2);
  // Written lines are CR LF each. A click record that does not read ends
  // the run before any is written: the stop is the first such record.
  if (end == std::string::npos) {
    std::size_t n = 1;
    for (std::size_t p = 0; p < input.size(); ++n, p = input.find('\n', p) + 1) {
      if (input.compare(p, 5, "hp1ch") == 0 && input.compare(p, 11, "hp1ch 12 0\n") != 0)
        return {n, label};
    }
  }
  std::size_t lines = 0;
  for (std::size_t p = 0; (p = out.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  return {lines + 1, label};
}

// Over random drawings, the stop that --forms predicts, line and label, is
// the one the tool makes.
TEST(FormsTest, ThePredictedStopIsTheTools) {
  static const char* const kLines[] = {"hp1ch 12 0",
                                       "hp1ch x 0",
                                       "hp1ch",
                                       "hcw 2 3 4",
                                       "hcd 0.5 1 1.5",
                                       "hcw 2 x",
                                       "hcd",
                                       "cn1",
                                       "cn5",
                                       "cn",
                                       "cn0 2 0 0.5",
                                       "cn0 a 0 0.5",
                                       "cn0 2",
                                       "cc0",
                                       "cc2",
                                       "cc",
                                       "ccx",
                                       "lc 1",
                                       "pt 0 0 1 1",
                                       "",
                                       "hq",
                                       "ch 0 0 10 0 \"\x81\x9B^o\x81\x9C\x81\xA0[]",
                                       "ch a 0 1 0 \"\x81\x9B",
                                       "ch 0 0 b 0 \"\x81\x9C\x81\x9B",
                                       "ch 0 0 1 0 \"plain",
                                       "cv 1 2 3 4 \"[]",
                                       "ch 0 0 1 0 \"\x81\xA0",
                                       "ch 0 0 1 0 \"[]\x81\x9B"};
  constexpr std::size_t kCount = sizeof kLines / sizeof kLines[0];
  std::mt19937 rng(46);
  std::size_t stops = 0;
  std::set<std::string> labels;
  for (int drawing = 0; stops < 3000; ++drawing) {
    ASSERT_LT(drawing, 100000);
    std::string file;
    for (int n = 1 + static_cast<int>(rng() % 12); n > 0; --n) {
      file += kLines[rng() % kCount];
      file += '\n';
    }
    const Stop tool = stopOf(file);
    const FormsReport report = checkForms(file, today());
    Stop predicted;
    if (report.stop)
      predicted = {report.stop->line, std::string(stepInfo(report.stop->step).label)};
    ASSERT_EQ(predicted, tool) << file;
    // The walk over every line finds that stop, and says so at its line.
    std::vector<Stop> here;
    for (const FormProblem& problem : report.problems) {
      if (problem.where == FormStops::kHere)
        here.push_back({problem.line, std::string(stepInfo(problem.stops).label)});
    }
    ASSERT_EQ(here.size(), tool.line != 0 ? 1u : 0u) << file;
    if (tool.line == 0) continue;
    ASSERT_EQ(here[0], tool) << file;
    labels.insert(tool.label);
    ++stops;
  }
  // Every label a drawing can stop on.
  EXPECT_EQ(labels.size(), 7u);
}

}  // namespace
}  // namespace formtext
