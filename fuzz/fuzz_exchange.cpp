// Coverage-guided fuzzing of the two passes: arbitrary bytes in, and the
// output must be what the rules written out plainly give, and keep the
// shape the rules give, whatever the input.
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
#include "in_memory.h"
#include "rules_answer.h"

namespace {

using namespace formtext;

const DateSource& today() {
  static const DateSource source = fixedDate({2026, 12, 24});
  return source;
}

void check(bool ok) {
  if (!ok) std::abort();
}

// The reference is written here from the rules alone, with nothing of the
// code under test: the plain walk from the start finds the characters.
bool leadByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Every occurrence of from that starts a character, left to right, not
// overlapping and not searched again, replaced by to.
std::string replaceAtCharacters(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t p = 0;
  while (p < text.size()) {
    if (text.substr(p).starts_with(from)) {
      out += to;
      p += from.size();  // whole characters: p stays a character start
      continue;
    }
    const std::size_t length = leadByte(text[p]) && p + 1 < text.size() ? 2 : 1;
    out += text.substr(p, length);
    p += length;
  }
  return out;
}

bool holdsCharacter(std::string_view text, std::initializer_list<std::string_view> set) {
  for (std::size_t p = 0; p < text.size(); p += leadByte(text[p]) ? 2 : 1) {
    for (std::string_view c : set) {
      if (text.substr(p).starts_with(c)) return true;
    }
  }
  return false;
}

constexpr std::string_view kRadio = "\x81\x9B", kLarge = "\x81\xFC", kDot = "\x81\x9C",
                           kBoxOff = "\x81\xA0", kBoxOn = "\x81\xA1", kMarker = "^o\x81\x9C",
                           kSelected = "\x81\x9B^o\x81\x9C";

// The text item as the rewrite must write it, but for the one glyph the
// click may flip: dates stamped, and, when the item is a form, markers
// removed in one pass (removing one can join its neighbours into a new
// marker, which stays).
std::string expectedBase(std::string_view line, bool& form) {
  std::string text = replaceAtCharacters(line, "[]", "[2026-12-24]");
  form = holdsCharacter(text, {kRadio, kLarge, kBoxOff, kBoxOn});
  if (form) text = replaceAtCharacters(text, kMarker, "");
  return text;
}

// True when written is base with at most one glyph of its text flipped; the
// text's characters are counted from after the first double quote.
bool isBaseWithOneFlip(std::string_view base, std::string_view written) {
  if (written == base) return true;
  const std::size_t quote = base.find('"');
  const std::size_t s = quote == std::string_view::npos ? 0 : quote + 1;
  for (std::size_t j = s; j + 1 < base.size(); j += leadByte(base[j]) ? 2 : 1) {
    std::string_view c = base.substr(j, 2);
    std::string_view flipped;
    if (c == kRadio || c == kLarge || c == kDot) flipped = kSelected;
    if (c == kBoxOff) flipped = kBoxOn;
    if (c == kBoxOn) flipped = kBoxOff;
    if (!flipped.empty() && written.size() == base.size() - 2 + flipped.size() &&
        written.substr(0, j) == base.substr(0, j) && written.substr(j, flipped.size()) == flipped &&
        written.substr(j + flipped.size()) == base.substr(j + 2)) {
      return true;
    }
  }
  return false;
}

bool beginsTextItem(std::string_view line) {
  return line.starts_with("ch ") || line.starts_with("cv ");
}

// One label that a run of this build can end on.
bool isReportedLabel(std::string_view label) {
  for (const StepInfo& info : kSteps) {
    if (info.reported && label == info.label) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string out;
  {
    StringSink sink(out, 1 << 12);
    exchangeBytes(input, today(), sink);
  }
  // The whole answer, byte for byte, is the one the rules written out
  // plainly give (tests/rules_answer.h).
  check(out == answerByTheRules(input, today()));
  std::string_view rest = out;
  for (std::string_view line : linesByTheRules(input)) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      check(isReportedLabel(rest));  // the failure path: a label, nothing after
      return 0;
    }
    check(end > 0 && rest[end - 1] == '\r');
    std::string_view written = rest.substr(0, end - 1);
    if (beginsTextItem(line)) {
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
