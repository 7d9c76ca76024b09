#include "text/text_item.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/always_inline.h"
#include "text/char_scan.h"
#include "text/lanes.h"
#include "text/numbers.h"
#include "text/short_line_marks.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

double tableEntry(const std::vector<std::string>& table, std::int32_t k) {
  // The tables have only what the host wrote: no entry is a failed step.
  if (k < 0 || static_cast<std::size_t>(k) >= table.size())
    throw StepFailure(StepFailure::Kind::kOutOfRange);
  return readReal(table[static_cast<std::size_t>(k)]);
}

// Where the text after the first double quote starts; 0 without one.
std::size_t textStart(std::string_view line) {
  const std::size_t quote = line.find('"');
  return quote == std::string_view::npos ? 0 : quote + 1;
}

// The item writer's moves: the line goes straight into the answer
// buffer's free bytes, at, in fixed-size moves, which the line's padding,
// the date's DateText and the last kMove bytes of the room reserved take.
// The dates and markers of a block, and the hit, are its edits.
struct ItemWriter {
  static constexpr std::size_t kMove = 64;
  static_assert(kMove <= PaddedView::kPadding, "a padded line's spans leave in fixed-size moves");
  // All of a DateText's bytes are readable; a flipped glyph is one of two
  // sizes.
  static_assert(DateText::kMostBytes >= 16, "a date leaves in one move of 16");
  static_assert(
      [] {
        for (const Glyph& glyph : kGlyphs) {
          if (glyph.flipped.size() != kGlyphBytes && glyph.flipped != kRadioSelected) return false;
        }
        return true;
      }(),
      "a flipped glyph is a glyph or a selected radio button");

  // The room one block of a line can take: each "[]" takes 2 bytes and adds
  // the date, a flip adds at most a marker.
  static std::size_t roomFor(std::size_t bytes, std::size_t date) {
    return bytes + (bytes / 2) * date + kMarkerBytes + kMove;
  }

  FORMTEXT_ALWAYS_INLINE void copyTo(std::size_t to) {
    for (std::size_t k = copied; k < to; k += kMove) copyFixed<kMove>(at + (k - copied), line + k);
    at += to - copied;
    copied = to;
  }
  FORMTEXT_ALWAYS_INLINE void edit(const BlockMarks& block) {
    std::uint64_t events = block.dates | (form ? block.markers : 0);
    if (hit.at / kMove == block.base / kMove) events |= std::uint64_t{1} << (hit.at % kMove);
    for (; events != 0; events &= events - 1) {
      const unsigned i = lowestBit(events);
      const std::size_t p = block.base + i;
      if ((block.dates >> i) & 1) {
        copyTo(p + 1);  // up to and with "["
        if (date.size() <= 16) {
          copyFixed<16>(at, date.data());
        } else {
          std::memcpy(at, date.data(), date.size());
        }
        at += date.size();
      } else if (p == hit.at) {
        copyTo(p);
        const std::string_view flipped = hit.glyph->flipped;
        if (flipped.size() == kGlyphBytes) {
          std::memcpy(at, flipped.data(), kGlyphBytes);
        } else {
          std::memcpy(at, flipped.data(), kRadioSelected.size());
        }
        at += flipped.size();
        copied = p + kGlyphBytes;
      } else {
        copyTo(p);
        copied = p + kMarkerBytes;
      }
    }
  }

  const char* line;
  std::string_view date;
  bool form;
  const ClickHit& hit;
  char* at;
  std::size_t copied;  // bytes of the line before this are written
};

// writeItem for a line longer than the blocks LineMarks keeps: before each
// block there is room for the most it can become.
void writeLongItem(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
                   std::size_t first, OutputSink& out) {
  const std::string_view line = marks.line();
  const std::size_t room = ItemWriter::roomFor(ItemWriter::kMove, date.size());
  if (room > out.capacity()) {
    auto copy = [&out](std::string_view span) { out.writeSpan(span); };
    auto insert = [&out](std::string_view piece) { out.write(piece); };
    writeRewritten(marks, date, form, hit, first, copy, insert);
    return;
  }
  // The bytes before the block of the first edit go as one span.
  const std::size_t start = std::min(first, line.size()) / ItemWriter::kMove * ItemWriter::kMove;
  out.writeSpan(line.substr(0, start));
  ItemWriter writer{line.data(), date, form, hit, out.reserve(room), start};
  if (first < line.size()) {
    marks.visit<false>(first, [&](const BlockMarks& block) {
      if (writer.copied < block.base) writer.copyTo(block.base);
      if (static_cast<std::size_t>(out.limit() - writer.at) < room) {
        out.commit(writer.at);
        writer.at = out.reserve(room);
      }
      writer.edit(block);
      return true;
    });
  }
  writer.copyTo(line.size());
  out.commit(writer.at);
}

// writeRewritten into out, date being a DateText's view, for a line whose
// every block marks keeps (ShortLineMarks, or LineMarks where allKept):
// written straight into the buffer's free bytes, with room for the most the
// line can grow. No edit lies before from or the hit, so the walk starts
// at the block of the first.
template <typename Marks>
FORMTEXT_ALWAYS_INLINE void writeKeptItem(const Marks& marks, std::string_view date, bool form,
                                          const ClickHit& hit, std::size_t from, OutputSink& out) {
  const std::size_t n = marks.line().size();
  const std::size_t room = ItemWriter::roomFor(n, date.size());
  if (room > out.capacity()) {
    writeRewritten(marks.padded(), date, form, hit,
                   [&out](std::string_view span) { out.write(span); });
    return;
  }
  ItemWriter writer{marks.line().data(), date, form, hit, out.reserve(room), 0};
  const std::size_t first = std::min(from, hit.at);
  if (first < n) {
    for (std::size_t b = first / ItemWriter::kMove; b < marks.keptCount(); ++b)
      writer.edit(marks.keptBlocks()[b]);
  }
  writer.copyTo(n);
  out.commit(writer.at);
}

void writeItem(const LineMarks& marks, std::string_view date, bool form, const ClickHit& hit,
               std::size_t from, OutputSink& out) {
  if (marks.allKept()) {
    writeKeptItem(marks, date, form, hit, from, out);
  } else {
    writeLongItem(marks, date, form, hit, std::min(from, hit.at), out);
  }
}

template <std::size_t kBlocks>
FORMTEXT_ALWAYS_INLINE void writeItem(const ShortLineMarks<kBlocks>& marks, std::string_view date,
                                      bool form, const ClickHit& hit, std::size_t from,
                                      OutputSink& out) {
  writeKeptItem(marks, date, form, hit, from, out);
}

}  // namespace

// cn, cc -------------------------------------------------------------------

void applyStateKeyRecord(std::string_view line, TextState& state, StepLabel& label) {
  if (startsWithKey(line, "cn") && (line.size() == 2 || line[2] != '"')) {
    label.set(Step::kClassRecord);
    state.classLine.assign(line);
    ++state.classRecords;
  } else if (startsWithKey(line, "cc")) {
    // The remainder keeps the dividend's sign; a single byte reads as 0-9.
    state.alignment = readInt(line.substr(2, 1)) % 3;
  }
}

TextMetrics selectMetrics(std::string_view classLine, const ExchangeHeader& header) {
  if (!startsWithKey(classLine, "cn0")) {
    // One byte only: a record cn12 selects class 1.
    const std::int32_t k = readInt(classLine.substr(2, 1));
    return {tableEntry(header.widthTable, k), tableEntry(header.spacingTable, k)};
  }
  const WordSlots words = splitWords(classLine, 5);
  return {readReal(words[1]), readReal(words[3])};
}

std::string_view RunDate::text(StepLabel& label) {
  if (!date_) {
    label.set(Step::kGetDate);
    date_ = makeDateText(today_, style_);
  }
  return date_->view();
}

bool RunDate::make() {
  if (date_) return true;
  try {
    date_ = makeDateText(today_, style_);
  } catch (const StepFailure&) {
    return false;
  }
  return true;
}

const TextMetrics& ItemContext::metrics(const TextState& state, const ExchangeHeader& header) {
  // The header is fixed in pass two and the class changes only with a class
  // record: read the numbers once per record, not once per item. A class
  // that fails is not kept; the run ends with it.
  if (metricsClass_ != state.classRecords) {
    metricsClass_ = kNoClass;
    metrics_ = selectMetrics(state.classLine, header);
    metricsClass_ = state.classRecords;
  }
  return metrics_;
}

// Words 1 and 3 ------------------------------------------------------------

namespace {

// Where words 1 and 3 of a line start and end, from blank: bit i set
// where byte i is white space or lies past the line, for the bytes in
// known. False where word 3 does not end at a blank byte among them, so
// that nothing past it need be read.
struct HeadWords {
  unsigned first, end1, third, end3;
};
FORMTEXT_ALWAYS_INLINE bool findHeadWords(std::uint64_t blank, std::uint64_t known,
                                          HeadWords& words) {
  const std::uint64_t word = ~blank & known;
  std::uint64_t starts = word & ~(word << 1);
  starts &= starts - 1;  // past word 0, the key
  if (starts == 0) return false;
  words.first = lowestBit(starts);
  starts &= starts - 1;
  starts &= starts - 1;
  if (starts == 0) return false;
  words.third = lowestBit(starts);
  const std::uint64_t after = blank & ~bitsBelow(words.third);
  if (after == 0) return false;
  words.end1 = lowestBit(blank & ~bitsBelow(words.first));
  words.end3 = lowestBit(after);
  return true;
}

// Words 1 and 3 as plain decimals, from a white-space mask of the first
// kBytes bytes at p (32 or 64), where both end within them; false for
// anything else. The same masks find the first double quote, where it
// stands in them.
template <std::size_t kBytes>
bool headNumbersIn(const unsigned char* p, std::size_t n, double& one, double& three,
                   std::size_t* quote) {
  static_assert(kBytes == 32 || kBytes == 64, "the head's lanes come 32 bytes at a time");
  const auto* text = reinterpret_cast<const char*>(p);
  std::uint64_t whiteSpace = 0, quotes = 0;
  for (std::size_t at = 0; at < kBytes; at += 32) {
    const HeadLanes lanes = headLanes32(text + at);
    whiteSpace |= std::uint64_t{lanes.whiteSpace} << at;
    quotes |= std::uint64_t{lanes.quote} << at;
  }
  const std::uint64_t known =
      kBytes < 64 ? bitsBelow(static_cast<unsigned>(kBytes)) : ~std::uint64_t{0};
  const std::uint64_t inLine = n < 64 ? bitsBelow(static_cast<unsigned>(n)) : ~std::uint64_t{0};
  quotes &= inLine;
  if (quote != nullptr && quotes != 0) *quote = lowestBit(quotes);
  HeadWords words;
  if (!findHeadWords((whiteSpace | ~inLine) & known, known, words)) return false;
  return readPlainDecimal(text + words.first, text + words.end1, one) != nullptr &&
         readPlainDecimal(text + words.third, text + words.end3, three) != nullptr;
}

// The same from the line: the host's words 0 to 3 mostly end within 32
// bytes, whose mask costs half of 64's.
bool plainHeadNumbers(PaddedView line, double& one, double& three, std::size_t* quote) {
  const std::size_t n = line.size();
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  return headNumbersIn<32>(p, n, one, three, quote) || headNumbersIn<64>(p, n, one, three, quote);
}

// readHeadX, inside the item's steps.
FORMTEXT_ALWAYS_INLINE double headXAt(PaddedView line, double alignment, std::size_t* quote) {
  // At alignment 0, word 3 has only to read: where it is a plain decimal
  // (past a sign, digits with at most one point and one digit at least)
  // it reads as a finite number, whose product with 0 is a zero with its
  // sign. The masks of the first 32 bytes tell.
  if (alignment == 0) {
    const std::size_t n = line.size();
    const char* p = line.data();
    const HeadLanes lanes = headLanes32(p);
    const std::uint64_t inLine = n < 32 ? bitsBelow(static_cast<unsigned>(n)) : bitsBelow(32);
    HeadWords words;
    if (findHeadWords((lanes.whiteSpace | ~inLine) & bitsBelow(32), bitsBelow(32), words)) {
      const char sign = p[words.third];
      const unsigned from = words.third + (sign == '-' || sign == '+' ? 1 : 0);
      const auto body = static_cast<unsigned>(bitsBelow(words.end3) & ~bitsBelow(from));
      const unsigned points = lanes.point & body;
      double x0;
      if ((body & ~(lanes.digit | points)) == 0 && (points & (points - 1)) == 0 &&
          (body & lanes.digit) != 0 &&
          readPlainDecimal(p + words.first, p + words.end1, x0) != nullptr) {
        const std::uint64_t quotes = lanes.quote & inLine;
        if (quote != nullptr && quotes != 0) *quote = lowestBit(quotes);
        return x0 - (sign == '-' ? -0.0 : 0.0) / 2;
      }
    }
  }
  double x0, extent;
  readHeadNumbers(line, x0, extent, quote);
  return x0 - (extent * alignment) / 2;
}

}  // namespace

double readHeadX(PaddedView line, double alignment, std::size_t* quote) {
  return headXAt(line, alignment, quote);
}

void readHeadNumbers(PaddedView line, double& one, double& three, std::size_t* quote) {
  // The host writes short words and plain decimals: both have a fast path.
  if (plainHeadNumbers(line, one, three, quote)) return;
  const WordSlots words = splitWords(line.text(), 4);
  one = readReal(words[1]);
  three = readReal(words[3]);
}

// ch, cv -------------------------------------------------------------------

namespace {

// rewriteCandidateItem's steps, on the marks of the line (ShortLineMarks
// for a short one, else LineMarks).
template <typename Marks>
FORMTEXT_NOINLINE void rewriteMarked(PaddedView padded, const ExchangeHeader& header,
                                     const TextState& state, StepLabel& label, ItemContext& context,
                                     OutputSink& out, ItemResult* result) {
  // One scan finds what the steps ask.
  const Marks marks(padded);
  const FirstMarks& first = marks.first();
  label.set(Step::kBracketSearch);
  std::string_view date;
  if (first.date != std::string_view::npos) date = context.date(label);

  label.set(Step::kGlyphSearch);
  const bool form = first.formGlyph != std::string_view::npos;
  if (!form) {
    writeItem(marks, date, false, ClickHit{}, first.date, out);
    if (result != nullptr) result->date = date;
    return;
  }

  label.set(Step::kMetrics);
  FormLayout layout;
  layout.metrics = context.metrics(state, header);

  label.set(Step::kHeadX);
  // The date stamp never changes what words 1 and 3 read as (a number ends
  // before "["), so the line as read serves.
  std::size_t quote = std::string_view::npos;
  layout.headX = headXAt(marks.padded(), state.alignment, &quote);

  // From here nothing can fail. The markers come off and the cells are laid
  // out in the walk itself; the labels mark the steps as the run meets them.
  layout.textStart = quote != std::string_view::npos ? quote + 1 : textStart(marks.line());
  layout.dateLength = date.size();
  layout.dateCharacters = date.empty() ? 0 : context.dateCharacters();
  const ClickHit hit = findClickedGlyph(marks, layout, header.clickX);
  writeItem(marks, date, true, hit, std::min(first.date, first.marker), out);
  label.set(Step::kJoinCells);
  if (result != nullptr) *result = {true, true, layout, hit, date};
}

}  // namespace

void rewriteCandidateItem(PaddedView padded, const ExchangeHeader& header, const TextState& state,
                          StepLabel& label, ItemContext& context, OutputSink& out,
                          ItemResult* result) {
  // A line of one or two blocks holds its marks whole.
  if (padded.size() <= ShortLineMarks<1>::kMostBytes) {
    rewriteMarked<ShortLineMarks<1>>(padded, header, state, label, context, out, result);
  } else if (padded.size() <= ShortLineMarks<2>::kMostBytes) {
    rewriteMarked<ShortLineMarks<2>>(padded, header, state, label, context, out, result);
  } else {
    rewriteMarked<LineMarks>(padded, header, state, label, context, out, result);
  }
}

}  // namespace formtext
