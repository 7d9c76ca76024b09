// The check of every form of a drawing before anyone clicks: each text item
// that holds a glyph or a "[]", with the zone along x where a click flips
// each glyph, and every problem that would stop a click or surprise the
// form's author, each with what to do.
//
// The items are answered by the tool's own rewrite, and the zones are the
// click rule's (text/char_cells.h).
#ifndef FORMTEXT_EXPLAIN_FORMS_H_
#define FORMTEXT_EXPLAIN_FORMS_H_

#include "explain/room.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/byte_source.h"
#include "explain/messages.h"
#include "explain/shown.h"
#include "text/char_cells.h"
#include "text/text_item.h"

namespace formtext {

// What would stop a click, or surprise the form's author.
enum class FormProblemKind {
  kClickUnread,      // the click record's word 1 does not read: the run ends at once
  kAlignmentUnread,  // an alignment record without a digit: the run ends there
  kNoTableEntry,     // the size class has no entry in a table
  kEntryUnread,      // a table entry, or a word of a cn0 record, does not read
  kClassUnread,      // the size-class record has no class digit
  kWordUnread,       // word 1 or word 3 of the item does not read
  kMetricsUnusable,  // width or spacing not finite, width not positive, spacing negative
  kEmptyZone,        // a glyph that no click reaches
  kLookAlikeDate,    // ［］, [ ] or 「」: never filled
  kLookAlikeMarker,  // ＾o, ^ｏ or ^O●: no selection marker
  kLookAlikeRadio,   // 〇 (the kanji zero) for ○: no click flips it
  kLookAlikeBox,     // ロ or 口 for □: no click flips it
  kDotsOnly,         // only ● as glyphs: not a form, no click flips it
};

// Whether a problem stops a run: the first that does is where the tool's
// own run stops; a later one stops it once the lines before are mended.
enum class FormStops { kNo, kHere, kLater };

struct FormProblem {
  std::size_t line = 0;
  FormProblemKind kind{};
  std::vector<std::string> values;  // UTF-8, for the message
  Step stops = Step::kNone;         // the label the host would show; kNone: the run goes on
  FormStops where = FormStops::kNo;
};

// Where a click on the drawing stops the tool, as its own run over the file
// shows.
struct FormStop {
  std::size_t line = 0;  // counted from 1
  Step step = Step::kNone;
};

struct FormItem {
  std::size_t line = 0;
  std::string classLine;
  double alignment = 0;
  bool form = false;  // laid out: its metrics, head x and glyphs hold
  TextMetrics metrics;
  double headX = 0;
  std::string text;               // the line as read: its first kShownBytes
  std::vector<ShownCell> cells;   // the first kShownCells of the text as laid out: dates in,
                                  // markers out
  std::vector<GlyphZone> glyphs;  // the first kShownGlyphs
  std::size_t cellCount = 0, glyphCount = 0;
  std::size_t dates = 0;
};

struct FormsReport {
  bool clickRecord = false;  // one that reads
  bool clickUnread = false;
  double clickX = kDefaultClickX;
  std::size_t items = 0, glyphs = 0, dates = 0;  // all of the file
  std::vector<FormItem> shown;                   // the first kShownItems items
  std::size_t itemsNotShown = 0;
  std::vector<FormProblem> problems;  // the first kShownProblems, in line order
  std::size_t problemCount = 0;
  std::optional<FormStop> stop;  // none where a click runs to the end
};

inline constexpr std::size_t kShownItems = 200;
inline constexpr std::size_t kShownBytes = 400;
inline constexpr std::size_t kShownCells = 300;
inline constexpr std::size_t kShownGlyphs = 200;
inline constexpr std::size_t kShownProblems = 200;

// What an input method offers in place of the characters of a form, as
// the line's text holds them (UTF-8, the first of each; empty: none). None
// of them is filled or flipped. A 〇, ロ or 口 counts only where it stands
// as a glyph would, beside the glyphs it copies or another of its kind, so
// that 〇〇株式会社, ロゴ and 窓口 are words.
struct LookAlikes {
  std::string date;    // ［］, ［ ］, [ ］, [ ] or an empty 「」 for []
  std::string marker;  // ＾o, ＾お, ^ｏ, ^お or ^O● for ^o
  std::string radio;   // 〇 for ○
  std::string box;     // ロ or 口 for □
  // Each one found, with its kind, in the order above.
  std::vector<std::pair<FormProblemKind, std::string_view>> each() const;
};
LookAlikes lookAlikesOf(std::string_view line);

// Every form of the source's first limit bytes, an exchange file, read as
// the tool reads it, a line at a time: memory grows with the longest line.
// Throws InputLost where the source cannot be read to the end.
FormsReport checkForms(ByteSource& input, std::size_t limit, const DateSource& today,
                       DateStyle style = DateStyle::kIso);
// The same of bytes in memory.
FormsReport checkForms(std::string_view input, const DateSource& today,
                       DateStyle style = DateStyle::kIso);

// The report as text in the language, summary first; bounded whatever the
// file.
std::string formsText(const FormsReport& report, Language language);

// Word 1 or word 3 of the text item at line number that does not read, as
// a problem; nullopt where both read.
std::optional<FormProblem> headWordProblem(std::string_view line, std::size_t number);

// A look-alike as a sentence, with what to type instead.
std::string lookAlikeText(FormProblemKind kind, std::string_view found, const Messages& words);

// One problem as a sentence, with what to do; stop: the report's.
std::string problemText(const FormProblem& problem, const std::optional<FormStop>& stop,
                        Language language);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_FORMS_H_
