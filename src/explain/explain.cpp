#include "explain/explain.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

// Drops the output: the explanation keeps what it needs itself.
class DiscardSink : public OutputSink {
 public:
  DiscardSink() : OutputSink(1 << 12) {}
  ~DiscardSink() override { flush(); }

 protected:
  void emit(std::string_view) override {}
};

class Recorder : public RunObserver {
 public:
  explicit Recorder(Explanation& explanation) : explanation_(explanation) {}

  void lineDone(std::size_t number, std::string_view input,
                std::string_view output, const ExchangeHeader& header,
                const TextState& state, const TextWorkspace& workspace) override {
    if (number == 1) {  // the header is complete once pass two begins
      explanation_.clickX = header.clickX;
      explanation_.widthTable = header.widthTable;
      explanation_.spacingTable = header.spacingTable;
    }
    const ItemTrace& trace = workspace.trace;
    if (!trace.textItem) return;
    ExplainedItem item;
    item.line = number;
    item.input = input;
    item.output = output;
    item.form = trace.form;
    item.classLine = state.classLine;
    item.alignment = state.alignment;
    if (trace.form) record(item, trace, workspace.cells, output);
    explanation_.items.push_back(std::move(item));
  }

  void failed(int pass, std::size_t number, const StepLabel& label) override {
    explanation_.failed = true;
    explanation_.failedPass = pass;
    explanation_.failedLine = number;
    explanation_.failedStep = label.step();
    explanation_.failedLabel = label.text();
  }

 private:
  static void record(ExplainedItem& item, const ItemTrace& trace,
                     const CellTable& cells, std::string_view output) {
    item.metrics = trace.metrics;
    item.headX = trace.headX;
    WordSlots words = splitWords(output, 4);
    item.referenceX = words[1];
    item.extent = words[3];
    item.hit = trace.toggle.index;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const CharCell& cell = i == item.hit ? trace.toggle.before : cells[i];
      item.cells.push_back({std::string(cell.cellBytes()), cell.leftX,
                            isGlyphCell(cell)});
    }
    if (item.hit != kNoHit) item.written = cells[item.hit].cellBytes();
  }

  Explanation& explanation_;
};

std::string ordinal(std::size_t n) {
  static const char* const kWords[] = {
      "first", "second", "third", "fourth", "fifth",
      "sixth", "seventh", "eighth", "ninth", "tenth"};
  if (n >= 1 && n <= 10) return kWords[n - 1];
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

const ExplainedItem::Cell* firstGlyph(const ExplainedItem& item) {
  for (const auto& cell : item.cells) {
    if (cell.glyph) return &cell;
  }
  return nullptr;
}

void appendItem(std::string& out, const Explanation& run, const ExplainedItem& item) {
  out += "line " + std::to_string(item.line) + ": " + toUtf8(item.input) + "\n";
  if (!item.form) {
    out += "  holds glyphs: no radio button or check box (○, ◯, □, ■), so only\n"
           "  its dates are filled in\n";
    if (item.output != item.input) out += "  written: " + toUtf8(item.output) + "\n";
    return;
  }
  out += "  holds glyphs: yes, so its characters are laid out\n";
  out += "  size class " + toUtf8(item.classLine) + ", alignment " +
         formatNumber(item.alignment) + ": width " +
         formatNumber(item.metrics.charWidth) + ", spacing " +
         formatNumber(item.metrics.charSpacing) + "\n";
  out += "  head x " + formatNumber(item.headX) + " = reference x " +
         toUtf8(item.referenceX) + " - extent " + toUtf8(item.extent) +
         " * alignment " + formatNumber(item.alignment) + " / 2\n";
  out += "  click x " + formatNumber(run.clickX) + "\n";
  out += "  characters (left x):\n";
  constexpr std::size_t kShown = 400;
  for (std::size_t i = 0; i < item.cells.size() && i < kShown; ++i) {
    const auto& cell = item.cells[i];
    char number[16];
    std::snprintf(number, sizeof number, "%6zu  ", i + 1);
    out += number + (cell.bytes == " " ? std::string("(blank)") : toUtf8(cell.bytes)) +
           "  " + formatNumber(cell.leftX);
    if (cell.glyph) out += "  glyph";
    if (i == item.hit) out += "  <- hit";
    out += "\n";
  }
  if (item.cells.size() > kShown) {
    out += "  ... " + std::to_string(item.cells.size() - kShown) + " more characters\n";
  }
  if (item.hit != kNoHit) {
    const auto& cell = item.cells[item.hit];
    out += "  hit: " + toUtf8(cell.bytes) + " at x = " + formatNumber(cell.leftX) +
           ", " + ordinal(item.hit + 1) + " character, written " +
           toUtf8(item.written) + "\n";
  } else {
    out += "  no hit: " + missReason(run, item) + "\n";
  }
  out += "  written: " + toUtf8(item.output) + "\n";
}

}  // namespace

Explanation explainRun(std::string_view input, const DateSource& today) {
  Explanation explanation;
  // Pass one fills the header before any line of pass two is seen; a run
  // that fails in pass one still shows the click and tables it read.
  Recorder recorder(explanation);
  DiscardSink sink;
  exchangeBytes(input, today, sink, &recorder);
  return explanation;
}

std::string missReason(const Explanation& run, const ExplainedItem& item) {
  if (item.hit != kNoHit) return "";
  const double click = run.clickX;
  if (std::isnan(click)) return "the click x is not a number";
  const ExplainedItem::Cell* glyph = firstGlyph(item);
  if (glyph == nullptr) return "the text holds no glyph (the one in the line stands before the text)";
  if (click == kNoClickX) return "no click record (the click x is the default -100000)";
  bool anyNumber = false;
  for (const auto& cell : item.cells) anyNumber |= cell.glyph && !std::isnan(cell.leftX);
  if (!anyNumber) return "the glyphs' left x are not numbers";
  return "the click at x = " + formatNumber(click) +
         " lies left of every glyph or on a left edge (the first glyph starts at x = " +
         formatNumber(glyph->leftX) + "; a hit needs the click strictly right of it)";
}

std::string explanationText(const Explanation& run) {
  std::string out;
  out += run.clickX == kNoClickX ? std::string("click x: none (no click record)\n")
                               : "click x: " + formatNumber(run.clickX) + "\n";
  auto table = [&out](const char* name, const std::vector<std::string>& fields) {
    out += name;
    if (fields.empty()) out += " none";
    for (std::size_t k = 0; k < fields.size(); ++k) {
      out += " [" + std::to_string(k) + "] " + toUtf8(fields[k]);
    }
    out += "\n";
  };
  table("width table:", run.widthTable);
  table("spacing table:", run.spacingTable);
  for (const ExplainedItem& item : run.items) {
    out += "\n";
    appendItem(out, run, item);
  }
  if (run.failed) {
    out += "\nthe run failed in pass " + std::to_string(run.failedPass) + " at line " +
           std::to_string(run.failedLine) + " under the label \"" +
           toUtf8(run.failedLabel) + "\": " + std::string(stepMeaning(run.failedStep)) +
           "\n";
  }
  return out;
}

std::string toUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::string_view c = text.substr(i, charLengthAt(text, i));
    i += c.size();
    const unsigned char b = static_cast<unsigned char>(c[0]);
    if (c.size() == 1 && b < 0x80 && b >= 0x20 && b != 0x7F) {
      out += c[0];  // plain ASCII, the common case
    } else if (b < 0x20 || b == 0x7F || !appendCp932AsUtf8(c, out)) {
      for (unsigned char byte : c) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%02X>", byte);
        out += hex;
      }
    }
  }
  return out;
}

std::string formatNumber(double value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

std::string_view stepMeaning(Step step) {
  switch (step) {
    case Step::kNone: return "nothing had begun";
    case Step::kClickRecord: return "reading the click record (hp1ch): its word 1 is no number";
    case Step::kWidthRecord: return "storing the width record (hcw)";
    case Step::kSpacingRecord: return "storing the spacing record (hcd), or an alignment record (cc) without a digit as the first line";
    case Step::kClassRecord: return "taking a size-class record (cn)";
    case Step::kTextItemSearch: return "looking for a text item; an alignment record (cc) after this line has no digit";
    case Step::kBracketSearch: return "looking for an empty bracket pair";
    case Step::kGetDate: return "getting today's date: the clock could not be read";
    case Step::kGlyphSearch: return "looking for glyphs; an alignment record (cc) after this text item has no digit";
    case Step::kMetrics: return "selecting width and spacing: the size class has no number in the hcw/hcd tables, or a cn0 record lacks its numbers";
    case Step::kHeadX: return "computing the head x: word 1 or 3 of the text item is no number";
    case Step::kMarkerRemoval: return "removing selection markers";
    case Step::kLayoutStart: return "starting the character layout";
    case Step::kStoreLeftX: return "storing a character's left x";
    case Step::kWidthClassTest: return "testing whether a character is one or two bytes";
    case Step::kTwoByteStore: return "storing a two-byte character";
    case Step::kOneByteStore: return "storing a one-byte character";
    case Step::kOneByteCounted: return "one-byte character stored";
    case Step::kScanFromEnd: return "scanning the characters from the end";
    case Step::kCompareClick: return "comparing the click with a glyph";
    case Step::kJoinCells: return "joining the characters; an alignment record (cc) after this text item has no digit";
  }
  return "";
}

}  // namespace formtext
