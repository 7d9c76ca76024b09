// What formtext saw in a run, for the person who has to find out why a click
// flipped the wrong glyph: the metrics, the x of every character, the click
// and the hit, or why nothing was hit.
#ifndef FORMTEXT_EXPLAIN_EXPLAIN_H_
#define FORMTEXT_EXPLAIN_EXPLAIN_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "explain/room.h"

#include <optional>

#include "exchange/exchange_run.h"
#include "text/cell_layout.h"

namespace formtext {

// A text item as the run saw it.
struct ExplainedItem {
  std::size_t line = 0;
  std::string input, output;  // code page 932, as read and as written
  bool form = false;
  std::string classLine;
  double alignment = 0;
  TextMetrics metrics;
  double headX = 0;
  std::string referenceX, extent;  // words 1 and 3, as written
  struct Cell {
    std::string bytes;  // as laid out; the hit one as it was before the flip
    double leftX;
    bool glyph;
  };
  std::vector<Cell> cells;
  std::size_t hit = kNoCell;
  std::string written;  // the hit cell's bytes after the flip
};

// Everything the explanation shows.
struct Explanation {
  std::optional<double> clickX;  // none: no click record
  std::vector<std::string> widthTable, spacingTable;
  std::vector<ExplainedItem> items;
  bool failed = false;
  int failedPass = 0;
  std::size_t failedLine = 0;
  Step failedStep = Step::kNone;
  std::string failedLabel;  // code page 932
};

// Runs the tool's two passes on input (no file is written) and records what
// they saw.
Explanation explainRun(std::string_view input, const DateSource& today);

// The explanation as UTF-8 text for a terminal.
std::string explanationText(const Explanation& explanation);

// Why the item's click hit nothing, in English; empty when it hit a glyph.
std::string missReason(const Explanation& explanation, const ExplainedItem& item);

// Code page 932 text as UTF-8; bytes that are no character show as <XX>.
std::string toUtf8(std::string_view text);

// Shortest decimal text that reads back as the same double: 4, 2.5, -1e+20.
std::string formatNumber(double value);

// The English meaning of a step's label: what it does and why a run ends there.
std::string stepMeaning(Step step);

// The whole file at path, read in binary mode without sharing restrictions;
// false when it cannot be opened or read.
bool readInputFile(const char* path, std::string& bytes);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_EXPLAIN_H_
