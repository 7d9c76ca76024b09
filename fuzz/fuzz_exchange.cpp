// Coverage-guided fuzzing of the two passes: arbitrary bytes in, and the
// output must keep the shape the rules give, whatever the input.
//
// On success: one output line per input line, each ending in CR LF; every
// line that is not a text item comes out unchanged ("hq" answered with
// "hd"); a text item keeps its bytes but for dates, markers and the one
// flipped glyph. On failure: fewer complete lines than the input has, of
// the same kind, then exactly one known label and nothing after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_run.h"
#include "exchange/step_label.h"
#include "text/char_cells.h"
#include "text/text_bytes.h"

namespace {

using namespace formtext;

const DateSource& today() {
  static const DateSource source = fixedDate({2026, 12, 24});
  return source;
}

void check(bool ok) {
  if (!ok) std::abort();
}

// The input's lines by the rules, written again here for an independent
// view: LF ends a line, a CR before it goes, 0x1A ends the input.
std::vector<std::string_view> linesOf(std::string_view in) {
  in = in.substr(0, in.find('\x1A'));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < in.size()) {
    std::size_t end = in.find('\n', start);
    if (end == std::string_view::npos) end = in.size();
    std::string_view line = in.substr(start, end - start);
    if (end < in.size() && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A text item with what the rewrite may change folded away: dates back to
// [], markers removed, every radio glyph one symbol, every box another.
std::string folded(std::string_view line) {
  // Removing markers can join the bytes around one into a new marker, which
  // the rewrite rightly leaves: fold them all on both sides, then dates.
  std::string text(line);
  for (std::string next; (next = replaceAll(text, kSelectedMarker, "")) != text;)
    text = next;
  text = replaceAll(text, "[2026-12-24]", "[]");
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += charLengthAt(text, i)) {
    std::string_view c = std::string_view(text).substr(i, charLengthAt(text, i));
    if (c == kRadioOff || c == kRadioLarge || c == kRadioDot) {
      out += 'R';
    } else if (c == kBoxOff || c == kBoxOn) {
      out += 'B';
    } else {
      out += c;
    }
  }
  return out;
}

bool isTextItem(std::string_view line) {
  return line.starts_with("ch ") || line.starts_with("cv ");
}

bool isKnownLabel(std::string_view label) {
  for (int s = 1; s <= static_cast<int>(Step::kJoinCells); ++s) {
    Step step = static_cast<Step>(s);
    std::string_view fixed = stepText(step);
    if (step == Step::kWidthClassTest || step == Step::kOneByteStore) {
      if (label.starts_with(fixed)) return true;
    } else if (label == fixed) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string out;
  {
    StringSink sink(out);
    exchangeBytes(input, today(), sink);
  }
  std::string_view rest = out;
  for (std::string_view line : linesOf(input)) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      check(isKnownLabel(rest));  // the failure path: a label, nothing after
      return 0;
    }
    check(end > 0 && rest[end - 1] == '\r');
    std::string_view written = rest.substr(0, end - 1);
    if (isTextItem(line)) {
      check(folded(written) == folded(line));
    } else {
      check(written == (line == "hq" ? std::string_view("hd") : line));
    }
    rest.remove_prefix(end + 1);
  }
  check(rest.empty());
  return 0;
}
