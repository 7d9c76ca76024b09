/*
 * Turns a calendar date into the code page 932 bytes of a chosen style. makeDateText asks a source
 * for the date and passes it to formatDate, which looks up the era, writes into the DateText's own
 * buffer through a Writer and then measures the result. Style names and eras come from the
 * header's tables, so their rows and order decide the lookups.
 */
#include "text/date_text.h"

#include <cstring>
#include <tuple>

#include "text/byte_classes.h"
#include "text/step_failure.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

constexpr std::string_view kYear = "\x94\x4E";   // 年
constexpr std::string_view kMonth = "\x8C\x8E";  // 月
constexpr std::string_view kDay = "\x93\xFA";    // 日
constexpr std::string_view kFirst = "\x8C\xB3";  // 元, of 元年

bool before(const CivilDate& a, const CivilDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// Appends to a fixed buffer that holds every style's longest date.
class Writer {
 public:
  // The buffer must have room for the whole date: kMostBytes allows three numbers and 16 other
  // bytes. The most a style adds now is 10, a 4-byte era name and 2 bytes each for 年, 月 and 日.
  explicit Writer(char* to) : at_(to) {}
  void text(std::string_view bytes) {
    std::memcpy(at_, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
  void number(int n, bool padded) {
    if (padded && n >= 0 && n < 10) *at_++ = '0';
    at_ = writeDecimal(n, at_);
  }
  char* end() const { return at_; }

 private:
  char* at_;
};

}  // namespace

DateSource localClock() { return localDate; }

std::optional<DateStyle> dateStyleNamed(std::string_view name) {
  for (const DateStyleInfo& info : kDateStyles) {
    if (equalsIgnoringCase(name, info.name)) return info.style;
  }
  return std::nullopt;
}

const DateStyleInfo& dateStyleInfo(DateStyle style) {
  for (const DateStyleInfo& info : kDateStyles) {
    if (info.style == style) return info;
  }
  // A value outside the table gets the first row, kIso.
  return kDateStyles[0];
}

const Era* eraOf(const CivilDate& date) {
  for (const Era& era : kEras) {
    // The first match is the right era only because kEras runs newest first: 2019-04-30 is before
    // 令和's first day, so the loop goes on to 平成.
    if (!before(date, era.first)) return &era;
  }
  return nullptr;
}

DateText formatDate(const CivilDate& date, DateStyle style) {
  const Era* era = eraOf(date);
  // This has to come before the switch, whose era branches dereference era.
  if ((style == DateStyle::kWareki || style == DateStyle::kWarekiShort) && era == nullptr)
    style = DateStyle::kKanji;
  DateText text;
  Writer out(text.bytes_);
  const bool padded = style == DateStyle::kIsoPadded || style == DateStyle::kSlashPadded;
  switch (style) {
    case DateStyle::kIso:
    case DateStyle::kIsoPadded:
    case DateStyle::kSlash:
    case DateStyle::kSlashPadded: {
      const std::string_view between =
          style == DateStyle::kIso || style == DateStyle::kIsoPadded ? "-" : "/";
      out.number(date.year, false);
      out.text(between);
      out.number(date.month, padded);
      out.text(between);
      out.number(date.day, padded);
      break;
    }
    case DateStyle::kKanji:
    case DateStyle::kWareki: {
      if (style == DateStyle::kWareki) {
        out.text(era->name);
        // Era years follow calendar years, counted from 1: 2026 in 令和 is 2026 - 2019 + 1 = 8.
        const int year = date.year - era->first.year + 1;
        if (year == 1) {
          out.text(kFirst);
        } else {
          out.number(year, false);
        }
      } else {
        out.number(date.year, false);
      }
      out.text(kYear);
      out.number(date.month, false);
      out.text(kMonth);
      out.number(date.day, false);
      out.text(kDay);
      break;
    }
    case DateStyle::kWarekiShort: {
      const char letter[1] = {era->letter};
      out.text(std::string_view(letter, 1));
      out.number(date.year - era->first.year + 1, false);
      out.text(".");
      out.number(date.month, false);
      out.text(".");
      out.number(date.day, false);
      break;
    }
  }
  text.size_ = static_cast<std::size_t>(out.end() - text.bytes_);
  const std::string_view bytes(text.bytes_, text.size_);
  // Steps by whole characters, so 令和8年12月23日 is 15 bytes but 10 characters.
  for (std::size_t i = 0; i < bytes.size(); ++text.characters_) i += charLengthAt(bytes, i);
  return text;
}

DateText makeDateText(const DateSource& today, DateStyle style) {
  CivilDate date{};
  // A clock that cannot be read is a failed step, not a made-up date.
  if (!today(date)) throw StepFailure(StepFailure::Kind::kOutOfRange);
  return formatDate(date, style);
}

}  // namespace formtext
