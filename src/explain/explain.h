// What formtext saw in a run, for the person who has to find out why a click
// flipped the wrong glyph: the header records, the metrics, the left x of
// every character and its click zone, the click and the hit, or why nothing
// was hit; and, when the run failed, where and why.
//
// The explanation is written as the run goes, so that its memory does not
// grow with the file: a long item shows its first and last characters and
// those around the hit, unless every character is asked for.
#ifndef FORMTEXT_EXPLAIN_EXPLAIN_H_
#define FORMTEXT_EXPLAIN_EXPLAIN_H_

#include "explain/room.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_run.h"
#include "exchange/settings.h"
#include "explain/click_summary.h"
#include "explain/encoding_check.h"
#include "explain/messages.h"
#include "explain/shown.h"
#include "text/char_cells.h"

namespace formtext {

struct ExplainOptions {
  Language language = Language::kEnglish;
  bool everyCharacter = false;  // --all
  bool detail = false;          // --detail: how each figure is worked out
  bool picture = false;         // keep what the SVG draws
};

// One form item of the picture.
struct PictureRow {
  std::size_t line = 0;
  std::vector<ShownCell> cells;  // in order; where indices jump, some were left out
  std::size_t total = 0;         // characters of the item
  std::size_t hit = kNoCell;
  std::string written;   // what the hit glyph became
  bool problem = false;  // drawn in red: the check of the forms found one here
  std::string note;      // said in the row, in red, where it has no cells to draw
};

// Forms a picture draws at most.
inline constexpr std::size_t kPictureRows = 40;

struct Picture {
  std::string title;             // empty: the click's
  std::optional<double> clickX;  // none: no click record, or none to draw
  std::vector<PictureRow> rows;
  std::size_t formsLeftOut = 0;
  // Each row on an x scale of its own, with its ends marked, for forms that
  // lie apart; else one scale and one axis for all, with the click.
  bool ownScales = false;
  std::string failure;  // where and under which label the run failed; empty: it did not
};

class Explainer : public RunObserver {
 public:
  using Sink = std::function<void(std::string_view)>;
  Explainer(ExplainOptions options, Sink sink);

  // Warnings about the file's encoding, before the run.
  void warn(const EncodingCheck& check);
  // What the click does, before the records and lines.
  void summary(const ClickSummary& summary);
  // The date style in use and where it came from, said with the header,
  // and at once a warning for a settings file that could not be used.
  void settingsUsed(const Settings& settings);
  // A settings file at path, where formtext does not read one.
  void settingsElsewhere(const std::string& path, const Settings& settings);
  // Hands on what is left; call after the run.
  void finish();
  const Picture& picture() const { return picture_; }

  void headerLine(std::size_t number, std::string_view line) override;
  void headerRead(const ExchangeHeader& header, std::size_t stoppedAt) override;
  void lineDone(std::size_t number, PaddedView padded, const TextState& state,
                const ItemResult& result) override;
  void failed(int pass, std::size_t number, Step step) override;
  // The line of a text item whose word 1 or 3 did not read (0: none), and
  // what is said of it once it is read again.
  std::size_t headFailedAt() const { return headFailedAt_; }
  void failedLine(std::string_view line);

 private:
  void say(std::string_view text);
  // Lists the cells of edited, the form's text as laid out; gives where
  // the hit glyph stands in it.
  std::size_t explainForm(std::size_t number, std::string_view edited, const ItemResult& result);

  ExplainOptions options_;
  const Messages& words_;
  Sink sink_;
  std::string out_;
  std::string styleLine_;  // the date style in use, said with the header
  // The header record pass one read last, for a failure there: its line
  // number and its first bytes.
  std::optional<std::string> failedClick(std::size_t stoppedAt) const;
  std::size_t headerNumber_ = 0;
  std::string headerLine_;
  Picture picture_;
  std::size_t headFailedAt_ = 0;
};

// What is wrong with a file's encoding, as a warning; empty where nothing.
std::string encodingWarning(const EncodingCheck& check, const Messages& words);

// The run of the source's first limit bytes, explained; writes no
// r_temp.txt. Throws InputLost when the source cannot be read to the end.
void explainSource(ByteSource& source, std::size_t limit, const DateSource& today,
                   Explainer& explainer, DateStyle style = DateStyle::kIso);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_EXPLAIN_H_
