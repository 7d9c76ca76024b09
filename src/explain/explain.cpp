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

  void headerRead(const ExchangeHeader& header) override {
    if (header.clickRecord) explanation_.clickX = header.clickX;
    explanation_.widthTable = header.widthTable;
    explanation_.spacingTable = header.spacingTable;
  }

  void lineDone(std::size_t number, std::string_view line, const TextState& state,
                const ItemResult& result) override {
    if (!result.textItem) return;
    ExplainedItem item;
    item.line = number;
    item.input = line;
    auto append = [&item](std::string_view piece) { item.output.append(piece); };
    writeRewritten(line, result.date, result.form, result.hit, append);
    item.form = result.form;
    item.classLine = state.classLine;
    item.alignment = state.alignment;
    if (result.form) record(item, line, result);
    explanation_.items.push_back(std::move(item));
  }

  void failed(int pass, std::size_t number, Step step) override {
    explanation_.failed = true;
    explanation_.failedPass = pass;
    explanation_.failedLine = number;
    explanation_.failedStep = step;
    explanation_.failedLabel = stepInfo(step).label;
  }

 private:
  // The cells as the rules lay them out: of the text with its dates and
  // without its markers, before the flip.
  static void record(ExplainedItem& item, std::string_view line, const ItemResult& result) {
    const FormLayout& layout = result.layout;
    item.metrics = layout.metrics;
    item.headX = layout.headX;
    WordSlots words = splitWords(line, 4);
    item.referenceX = words[1];
    item.extent = words[3];
    std::string edited;
    writeRewritten(line, result.date, true, ClickHit{},
                   [&edited](std::string_view piece) { edited.append(piece); });
    const std::size_t quote = edited.find('"');
    const std::size_t s = quote == std::string::npos ? 0 : quote + 1;
    for (const CharCell& cell : layoutCells(edited, s, layout.metrics, layout.headX)) {
      item.cells.push_back({std::string(cell.bytes), cell.leftX, glyphOf(cell.bytes) != nullptr});
    }
    if (result.hit.found()) {
      item.hit = result.hit.cell;
      item.written = result.hit.glyph->flipped;
    }
  }

  Explanation& explanation_;
};

std::string ordinal(std::size_t n) {
  static const char* const kWords[] = {"first", "second",  "third",  "fourth", "fifth",
                                       "sixth", "seventh", "eighth", "ninth",  "tenth"};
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
    out +=
        "  holds glyphs: no radio button or check box (○, ◯, □, ■), so only\n"
        "  its dates are filled in\n";
    if (item.output != item.input) out += "  written: " + toUtf8(item.output) + "\n";
    return;
  }
  out += "  holds glyphs: yes, so its characters are laid out\n";
  out += "  size class " + toUtf8(item.classLine) + ", alignment " + formatNumber(item.alignment) +
         ": width " + formatNumber(item.metrics.charWidth) + ", spacing " +
         formatNumber(item.metrics.charSpacing) + "\n";
  out += "  head x " + formatNumber(item.headX) + " = reference x " + toUtf8(item.referenceX) +
         " - extent " + toUtf8(item.extent) + " * alignment " + formatNumber(item.alignment) +
         " / 2\n";
  out += "  click x " + formatNumber(run.clickX.value_or(kDefaultClickX)) + "\n";
  out += "  characters (left x):\n";
  constexpr std::size_t kShown = 400;
  for (std::size_t i = 0; i < item.cells.size() && i < kShown; ++i) {
    const auto& cell = item.cells[i];
    char number[16];
    std::snprintf(number, sizeof number, "%6zu  ", i + 1);
    out += number + (cell.bytes == " " ? std::string("(blank)") : toUtf8(cell.bytes)) + "  " +
           formatNumber(cell.leftX);
    if (cell.glyph) out += "  glyph";
    if (i == item.hit) out += "  <- hit";
    out += "\n";
  }
  if (item.cells.size() > kShown) {
    out += "  ... " + std::to_string(item.cells.size() - kShown) + " more characters\n";
  }
  if (item.hit != kNoCell) {
    const auto& cell = item.cells[item.hit];
    out += "  hit: " + toUtf8(cell.bytes) + " at x = " + formatNumber(cell.leftX) + ", " +
           ordinal(item.hit + 1) + " character, written " + toUtf8(item.written) + "\n";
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
  if (item.hit != kNoCell) return "";
  if (!run.clickX) return "no click record (the click x is the default -100000)";
  const double click = *run.clickX;
  if (std::isnan(click)) return "the click x is not a number";
  const ExplainedItem::Cell* glyph = firstGlyph(item);
  if (glyph == nullptr)
    return "the text holds no glyph (the one in the line stands before the text)";
  bool anyNumber = false;
  for (const auto& cell : item.cells) anyNumber |= cell.glyph && !std::isnan(cell.leftX);
  if (!anyNumber) return "the glyphs' left x are not numbers";
  return "the click at x = " + formatNumber(click) +
         " lies left of every glyph or on a left edge (the first glyph starts at x = " +
         formatNumber(glyph->leftX) + "; a hit needs the click strictly right of it)";
}

std::string explanationText(const Explanation& run) {
  std::string out;
  out += !run.clickX ? std::string("click x: none (no click record)\n")
                     : "click x: " + formatNumber(*run.clickX) + "\n";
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
           std::to_string(run.failedLine) + " under the label \"" + toUtf8(run.failedLabel) +
           "\": " + std::string(stepMeaning(run.failedStep)) + "\n";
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

std::string stepMeaning(Step step) {
  const StepInfo& info = stepInfo(step);
  return std::string(info.doesEn) + "; typical cause: " + std::string(info.causeEn);
}

bool readInputFile(const char* path, std::string& bytes) {
  std::FILE* file = openShared(path, "rb");
  if (file == nullptr) return false;
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, n);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace formtext
