// The user's settings: formtext.ini in the folder of the executable (never
// the host's), read once a run, "[date]" then "style = wareki". A file that
// cannot be used (it does not read, is larger than kMostSettingsBytes,
// names an unknown style, or gives the style outside [date]) is as none,
// with a problem for the explanation. A UTF-8 byte-order mark is allowed,
// lines end in LF or CR LF, ";" and "#" begin comments, and names and keys
// are read in any case (docs/date-styles.md).
#ifndef FORMTEXT_EXCHANGE_SETTINGS_H_
#define FORMTEXT_EXCHANGE_SETTINGS_H_

#include "exchange/room.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/date_text.h"

namespace formtext {

// The settings file's name, and the most bytes it may have: a larger one
// is not read at all.
inline constexpr const char* kSettingsFileName = "formtext.ini";
inline constexpr std::size_t kMostSettingsBytes = 64 << 10;

struct Settings {
  DateStyle dateStyle = DateStyle::kIso;
  // Why the file was not used; kNone where it was, or there is none.
  enum class Problem { kNone, kUnreadable, kTooLarge, kUtf16, kUnknownStyle, kWrongSection };
  Problem problem = Problem::kNone;
  bool found = false;           // a file was there and was read
  bool fromFile = false;        // the style came from the file
  std::string path;             // the file looked for, UTF-8; empty where no folder was found
  std::string value;            // the style's value as written, where it was not used
  bool utf8 = false;            // the file's text is UTF-8 (else code page 932)
  std::string hiddenExtension;  // where none is: a formtext.ini.txt beside it

  // A line that means nothing to the tool, or not what its writer meant.
  enum class Note {
    kNoEquals,      // no "=" at all
    kWideBrackets,  // a section in full-width brackets: ［date］
    kWideEquals,    // a full-width "＝" where "=" belongs
    kWideSpace,     // a full-width space around the name
    kWideLetters,   // the name in full-width letters: ｓｔｙｌｅ
    kUnknownName,   // a name other than style (a misspelling)
    kUnknownStyle,  // style names no style
    kOutsideDate,   // style outside the [date] section
  };
  struct LineNote {
    std::size_t line = 0;  // from 1
    Note note{};
    std::string text;  // the line as written, in the file's encoding
  };
  std::vector<LineNote> notes;  // in file order, at most kMostNotes
  static constexpr std::size_t kMostNotes = 20;
};

// The settings that the bytes of a settings file give.
Settings parseSettings(std::string_view bytes);

// The settings of this run: the file beside the executable, or none.
Settings readSettings();

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_SETTINGS_H_
