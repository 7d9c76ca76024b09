// What one click on a drawing does, in the few lines the person who
// clicked reads first: the glyphs it flips, the dates it fills and where
// the run stops.
#ifndef FORMTEXT_EXPLAIN_CLICK_SUMMARY_H_
#define FORMTEXT_EXPLAIN_CLICK_SUMMARY_H_

#include "explain/room.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/byte_source.h"
#include "exchange/step_label.h"
#include "explain/messages.h"
#include "text/char_cells.h"
#include "text/date_text.h"

namespace formtext {

struct ClickSummary {
  struct Flip {
    std::size_t line = 0;
    std::size_t cell = 0;       // among the item's characters, from 0
    std::string glyph, writes;  // code page 932
    bool already = false;       // a radio button that was selected: nothing changes
  };
  std::optional<double> clickX;  // none: no click record read
  std::size_t items = 0, forms = 0;
  std::vector<Flip> flips;  // the first kShownFlips
  std::size_t flipCount = 0;
  std::vector<std::size_t> dateLines;  // the first kShownFlips lines that got the date
  std::size_t dateLineCount = 0;
  std::string date;  // code page 932
  int stopPass = 0;  // 0: the run went to the end
  std::size_t stopLine = 0;
  Step stopStep = Step::kNone;
};

inline constexpr std::size_t kShownFlips = 10;

// True where the hit is the radio button of line that is selected already,
// so that its flip writes what stands.
bool selectedAlready(std::string_view line, const ClickHit& hit);

// The tool's run over the source's first limit bytes, summed up; writes
// nothing. Throws InputLost when the source cannot be read to the end.
ClickSummary summariseClick(ByteSource& source, std::size_t limit, const DateSource& today,
                            DateStyle style);

// The summary as lines of text in the language, each ending in '\n'.
std::string summaryText(const ClickSummary& summary, Language language);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_CLICK_SUMMARY_H_
