// Today's date as the text that fills an empty bracket pair, in the style
// the user chose.
#ifndef FORMTEXT_TEXT_DATE_TEXT_H_
#define FORMTEXT_TEXT_DATE_TEXT_H_

#include "text/room.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "text/numbers.h"

namespace formtext {

// Where today's date comes from: the local clock in the tool, a fixed date
// in tests. Returns false when there is no date to be had.
using DateSource = std::function<bool(CivilDate&)>;

// The local clock.
DateSource localClock();

// How a date is written. kIso, the default, is year "-" month "-" day
// without leading zeros.
enum class DateStyle { kIso, kIsoPadded, kSlash, kSlashPadded, kKanji, kWareki, kWarekiShort };

// The styles, each with the name a settings file gives it and what it
// makes of 2026-12-23 and of 2027-01-05, as code page 932 bytes.
struct DateStyleInfo {
  DateStyle style;
  std::string_view name;
  std::string_view example, secondExample;
};
inline constexpr std::array<DateStyleInfo, 7> kDateStyles = {{
    {DateStyle::kIso, "iso", "2026-12-23", "2027-1-5"},
    {DateStyle::kIsoPadded, "iso-padded", "2026-12-23", "2027-01-05"},
    {DateStyle::kSlash, "slash", "2026/12/23", "2027/1/5"},
    {DateStyle::kSlashPadded, "slash-padded", "2026/12/23", "2027/01/05"},
    // 2026年12月23日
    {DateStyle::kKanji, "kanji",
     "2026\x94\x4E"
     "12\x8C\x8E"
     "23\x93\xFA",
     "2027\x94\x4E"
     "1\x8C\x8E"
     "5\x93\xFA"},
    // 令和8年12月23日
    {DateStyle::kWareki, "wareki",
     "\x97\xDF\x98\x61"
     "8\x94\x4E"
     "12\x8C\x8E"
     "23\x93\xFA",
     "\x97\xDF\x98\x61"
     "9\x94\x4E"
     "1\x8C\x8E"
     "5\x93\xFA"},
    {DateStyle::kWarekiShort, "wareki-short", "R8.12.23", "R9.1.5"},
}};

// The style of that name, in any case; nullopt for none.
std::optional<DateStyle> dateStyleNamed(std::string_view name);
const DateStyleInfo& dateStyleInfo(DateStyle style);

// The Japanese eras, newest first: each from its first day on, with its
// name in code page 932 and its letter for the short style. A date before
// the oldest has no era here.
struct Era {
  CivilDate first;
  std::string_view name;
  char letter;
};
inline constexpr std::array<Era, 3> kEras = {{
    {{2019, 5, 1}, "\x97\xDF\x98\x61", 'R'},    // 令和
    {{1989, 1, 8}, "\x95\xBD\x90\xAC", 'H'},    // 平成
    {{1926, 12, 25}, "\x8F\xBA\x98\x61", 'S'},  // 昭和
}};

// The era a date falls in; null before the oldest.
const Era* eraOf(const CivilDate& date);

// The date text, held in place. Two-byte characters count once among its
// characters and twice among its bytes, as the layout counts them.
class DateText {
 public:
  // The bytes of every style's longest date, at most.
  static constexpr std::size_t kMostBytes = 3 * kDecimalSize + 16;
  std::string_view view() const { return {bytes_, size_}; }
  std::size_t characters() const { return characters_; }

 private:
  friend DateText formatDate(const CivilDate& date, DateStyle style);
  char bytes_[kMostBytes] = {};
  std::size_t size_ = 0;
  std::size_t characters_ = 0;
};

// The date written in the style. A date before the oldest era is written
// as kKanji by both Japanese-era styles; the first year of an era is 元年
// in kWareki and 1 in kWarekiShort.
DateText formatDate(const CivilDate& date, DateStyle style);

// Today's date from the source, in the style. Throws StepFailure when the
// source has none.
DateText makeDateText(const DateSource& today, DateStyle style = DateStyle::kIso);

}  // namespace formtext

#endif  // FORMTEXT_TEXT_DATE_TEXT_H_
