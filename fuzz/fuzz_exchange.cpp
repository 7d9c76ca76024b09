// Coverage-guided fuzzing of the two passes: arbitrary bytes in, and the
// output must keep the shape the rules give, whatever the input.
//
// On success: one output line per input line, each ending in CR LF; every
// line that is not a text item comes out unchanged ("hq" answered with
// "hd"); a text item gets its dates, a form loses its markers, and at most
// one glyph of its text is flipped. On failure: fewer complete lines than
// the input has, of the same kind, then exactly one known label and nothing
// after it.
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

// The text item as the rewrite must write it, but for the one glyph the
// click may flip: dates stamped, and, when the item is a form, markers
// removed in one pass (removing one can join its neighbours into a new
// marker, which stays).
std::string expectedBase(std::string_view line, bool& form) {
  std::string text = replaceAll(line, "[]", "[2026-12-24]");
  form = containsAtBoundary(text, kRadioOff) || containsAtBoundary(text, kRadioLarge) ||
         containsAtBoundary(text, kBoxOff) || containsAtBoundary(text, kBoxOn);
  if (form) text = replaceAll(text, kSelectedMarker, "");
  return text;
}

// True when written is base with at most one glyph of its text flipped; the
// text's characters are counted from after the first double quote.
bool isBaseWithOneFlip(std::string_view base, std::string_view written) {
  if (written == base) return true;
  const std::size_t quote = base.find('"');
  const std::size_t s = quote == std::string_view::npos ? 0 : quote + 1;
  for (std::size_t j = s; j + 1 < base.size(); j = nextBoundary(base, j)) {
    std::string_view c = base.substr(j, 2);
    std::string_view flipped;
    if (c == kRadioOff || c == kRadioLarge || c == kRadioDot) flipped = kRadioSelected;
    if (c == kBoxOff) flipped = kBoxOn;
    if (c == kBoxOn) flipped = kBoxOff;
    if (!flipped.empty() && written.size() == base.size() - 2 + flipped.size() &&
        written.substr(0, j) == base.substr(0, j) &&
        written.substr(j, flipped.size()) == flipped &&
        written.substr(j + flipped.size()) == base.substr(j + 2)) {
      return true;
    }
  }
  return false;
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
      bool form = false;
      const std::string base = expectedBase(line, form);
      check(form ? isBaseWithOneFlip(base, written) : written == base);
    } else {
      check(written == (line == "hq" ? std::string_view("hd") : line));
    }
    rest.remove_prefix(end + 1);
  }
  check(rest.empty());
  return 0;
}
