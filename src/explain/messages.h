// Every sentence that formtext-explain says, in English and Japanese, in
// the words and with the number spacing of docs/wording.md.
#ifndef FORMTEXT_EXPLAIN_MESSAGES_H_
#define FORMTEXT_EXPLAIN_MESSAGES_H_

#include "explain/room.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "exchange/step_label.h"

namespace formtext {

enum class Language { kEnglish, kJapanese };

// Patterns take their values as {0}, {1}, ... in any order; {0|one|many}
// is the word for one where value 0 is "1", else the word for many.
struct Messages {
  std::string_view summaryHead, summaryNoClick, summaryFlip, summaryAlready, summaryMore,
      summaryNoFlip, summaryDates, summaryListed, summaryMoreLines, summaryStops,
      summaryStopsAtOnce, summaryFollows;
  std::string_view warnBom, warnUtf8, warnUtf16, warnBinary, warnEmpty, warnCrOnly, warnBytes;
  std::string_view dateStyle, dateStyleDefault, dateStyleFallback, settingsUnreadable,
      settingsTooLarge, settingsUnknownStyle, settingsWrongSection, settingsUtf16, settingsLine,
      noteNoEquals, noteWideBrackets, noteWideEquals, noteWideSpace, noteWideLetters,
      noteUnknownName, noteUnknownStyle, noteOutsideDate, dateStyleNone, settingsHiddenExtension,
      settingsElsewhere;
  std::string_view clickX, clickNone, clickUnread, notReadBefore, widthTable, spacingTable, none;
  std::string_view line, noForm, noFormNoDate, note, lookAlikeDate, lookAlikeMarker, lookAlikeRadio,
      lookAlikeBox, written, form, metrics, head, headDetail, blank, click, cells;
  std::string_view glyph, hitMark, zone, zoneOpen, zoneNone, leftOut;
  std::string_view hit, alreadySelected, noHit, nanClick, noGlyph, noClick, headNotFinite,
      nanGlyphs, clickLeft, clickOnEdge;
  std::string_view alignStart, alignCentre, alignEnd;
  std::string_view failed, failedAtOnce, cause;
  std::string_view svgTitle, svgNoClick, svgFailed, svgLine, svgBecomes, svgAxis, svgOwnScales,
      svgLeftOut, svgMoreForms;
  std::string_view formsSummary, formsNoProblem, formsProblems, formsMoreProblems, formsProblemAt,
      formsClick, formsNoClick, formsDates, formsWhich, formsGlyph, formsGlyphOpen,
      formsGlyphUnreached, formsMoreGlyphs, formsMoreItems, formsStops, formsStopsAll,
      formsStopsLater, formsClickUnread, formsAlignmentUnread, formsNoEntry, formsNoTable,
      formsWidthTable, formsSpacingTable, formsEntryUnread, formsCn0Unread, formsClassUnread,
      formsWordUnread, formsFirst, formsThird, formsMetricsUnusable, formsEmptyZone, formsDotsOnly,
      formsSvgTitle;
  std::string_view usage, unknownOption, missingValue, compareNeedsTwo, compareAlone,
      answerUnchangedAlone, twoFiles, badLanguage, cannotRead, cannotWrite, cannotWriteBecause,
      missing, missingHere, folder, notAFile, unreadable, svgOverInput, svgOverOther,
      svgOverExchange, sameOutputs, svgWritten, outOverInput, outOverExchange, outWritten;
};

const Messages& messagesFor(Language language);

// pattern with {k} replaced by values[k], and {k|one|many} by one of its
// words.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// What an alignment value means: start, centre or end of the extent.
std::string_view alignmentWord(double alignment, const Messages& words);

// What a step does and why a run ends there, in the language.
std::string stepMeaning(Step step, Language language);

// "first", "second", ... "21st" in English; "21 文字目" in Japanese.
std::string characterOrdinal(std::size_t n, Language language);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_MESSAGES_H_
