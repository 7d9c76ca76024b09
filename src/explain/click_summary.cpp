/*
 * Runs the exchange with its output discarded and turns what the run reports into a short text.
 * summariseClick hands exchangeSource an observer, which fills a ClickSummary as the header, the
 * lines and a possible failure are reported. summaryText then words that summary without running
 * anything again. Glyphs, dates and step labels stay in code page 932 until summaryText converts
 * them.
 */
#include "explain/click_summary.h"

#include "exchange/exchange_run.h"
#include "exchange/run_observer.h"
#include "explain/shown.h"
#include "text/glyphs.h"

namespace formtext {

namespace {

class Summariser : public RunObserver {
 public:
  explicit Summariser(ClickSummary& summary) : summary_(summary) {}

  void headerRead(const ExchangeHeader& header, std::size_t) override {
    if (header.clickRecord) summary_.clickX = header.clickX;
  }

  void lineDone(std::size_t number, PaddedView line, const TextState&,
                const ItemResult& result) override {
    // Lines that are no text items leave every count alone, so forms can't exceed items.
    if (!result.textItem) return;
    ++summary_.items;
    if (result.form) ++summary_.forms;
    // The count goes up for every hit, but only the first kShownFlips are stored: 12 hits leave 10
    // entries and a flipCount of 12, from which summaryText reports 2 more.
    if (result.hit.found() && summary_.flipCount++ < kShownFlips) {
      summary_.flips.push_back({number, result.hit.cell, std::string(result.hit.glyph->bytes),
                                std::string(result.hit.glyph->flipped),
                                selectedAlready(line.text(), result.hit)});
    }
    if (!result.date.empty()) {
      // Each dated line overwrites the text, so the summary shows the date of the last one.
      summary_.date.assign(result.date);
      if (summary_.dateLineCount++ < kShownFlips) summary_.dateLines.push_back(number);
    }
  }

  void failed(int pass, std::size_t number, Step step) override {
    summary_.stopPass = pass;
    summary_.stopLine = number;
    summary_.stopStep = step;
  }

 private:
  ClickSummary& summary_;
};

}  // namespace

// found() comes first because the glyph is dereferenced next. The whole glyph must lie within
// line, since substr throws when its start is past the end; a glyph at the very end leaves an
// empty rest.
bool selectedAlready(std::string_view line, const ClickHit& hit) {
  return hit.found() && hit.glyph->flipped == kRadioSelected &&
         line.substr(hit.at + kGlyphBytes).starts_with(kSelectedMarker);
}

ClickSummary summariseClick(ByteSource& source, std::size_t limit, const DateSource& today,
                            DateStyle style) {
  ClickSummary summary;
  // The observer keeps a reference, so summary has to outlive it and is declared first.
  Summariser summariser(summary);
  DiscardSink sink;
  exchangeSource(source, limit, today, sink, &summariser, style);
  return summary;
}

std::string summaryText(const ClickSummary& summary, Language language) {
  const Messages& words = messagesFor(language);
  std::string out;
  auto say = [&out](std::string_view text) {
    out.append(text);
    out += '\n';
  };
  say(fill(words.summaryHead,
           {summary.clickX ? formatNumber(*summary.clickX) : std::string(words.summaryNoClick),
            std::to_string(summary.items), std::to_string(summary.forms)}));
  for (const ClickSummary::Flip& flip : summary.flips) {
    // Cells count from 0, while the reader is told the first character is number 1.
    say(fill(flip.already ? words.summaryAlready : words.summaryFlip,
             {std::to_string(flip.line), toUtf8(flip.glyph),
              characterOrdinal(flip.cell + 1, language), toUtf8(flip.writes)}));
  }
  if (summary.flipCount > summary.flips.size())
    say(fill(words.summaryMore, {std::to_string(summary.flipCount - summary.flips.size())}));
  // A run stopped in pass 1 gets no remark about missing flips; its stop line below speaks for it.
  if (summary.flipCount == 0 && summary.stopPass != 1) say(words.summaryNoFlip);
  if (!summary.dateLines.empty()) {
    std::string lines;
    // The separator goes before every number but the first.
    for (const std::size_t line : summary.dateLines)
      lines += (lines.empty() ? "" : std::string(words.summaryListed)) + std::to_string(line);
    if (summary.dateLineCount > summary.dateLines.size())
      lines += fill(words.summaryMoreLines,
                    {std::to_string(summary.dateLineCount - summary.dateLines.size())});
    say(fill(words.summaryDates,
             {lines, toUtf8(summary.date), std::to_string(summary.dateLineCount)}));
  }
  // What was gathered before a stop is still listed above; this line adds where the run ended.
  if (summary.stopPass != 0) {
    say(fill(summary.stopPass == 1 ? words.summaryStopsAtOnce : words.summaryStops,
             {std::to_string(summary.stopLine), toUtf8(stepInfo(summary.stopStep).label)}));
  }
  say(words.summaryFollows);
  return out;
}

}  // namespace formtext
