/*
 * Turns the bytes of an ini file beside the executable into a Settings value, and keeps the
 * default style wherever the file gives no usable one. readSettings finds the file, reads it up to
 * a size limit and passes the bytes to parseSettings, then sets found and path over the parsed
 * result. parseSettings settles the encoding first, because the full-width characters it looks for
 * have different bytes in each. It then walks the lines, keeps the last style inside [date] and
 * notes the lines it cannot use; the style's name is looked up only after the last line.
 */
#include "exchange/settings.h"

#include <cstdio>
#include <optional>

#include "platform/platform.h"
#include "text/byte_classes.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

// A CR is cut from the back only, which makes a line split at LF read the same in CR LF files. The
// result is a view into text, not a copy.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

namespace {

// The full-width "＝", space and "［", in UTF-8 and in code page 932.
constexpr std::string_view kWideEqualsUtf8 = "\xEF\xBC\x9D", kWideEqualsCp932 = "\x81\x81";
constexpr std::string_view kWideSpaceUtf8 = "\xE3\x80\x80", kWideSpaceCp932 = "\x81\x40";
constexpr std::string_view kWideOpenUtf8 = "\xEF\xBC\xBB", kWideOpenCp932 = "\x81\x6D";

// True where text holds a full-width Latin letter (Ａ-Ｚ, ａ-ｚ).
bool holdsWideLetter(std::string_view text, bool utf8) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    if (utf8 && i + 2 < text.size()) {
      const auto c = static_cast<unsigned char>(text[i + 2]);
      if (a == 0xEF &&
          ((b == 0xBC && c >= 0xA1 && c <= 0xBA) || (b == 0xBD && c >= 0x81 && c <= 0x9A)))
        return true;
    }
    if (!utf8 && a == 0x82 && ((b >= 0x60 && b <= 0x79) || (b >= 0x81 && b <= 0x9A))) return true;
    // Without this skip, a trail byte of 0x82 could pair with the byte after it and pass for a
    // full-width letter.
    if (!utf8 && isLeadByte(text[i])) ++i;  // a character of two bytes
  }
  return false;
}

// True where text is UTF-8 with at least one byte above ASCII.
bool isUtf8Text(std::string_view text) {
  // Stays false for plain ASCII, which therefore counts as code page 932.
  bool wide = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the length: 0xE5 >> 4 is 14, so three bytes. A byte such
    // as 0x98 fits no pattern, gets 0 and ends the test.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    wide |= n > 1;
    i += n;
  }
  return wide;
}

}  // namespace

Settings parseSettings(std::string_view bytes) {
  Settings settings;
  settings.found = true;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    settings.problem = Settings::Problem::kUtf16;
    return settings;
  }
  // The mark goes before the encoding test, as its own bytes are above ASCII and would make an
  // otherwise plain ASCII file count as UTF-8.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  settings.utf8 = isUtf8Text(bytes);
  const std::string_view wideEquals = settings.utf8 ? kWideEqualsUtf8 : kWideEqualsCp932;
  const std::string_view wideSpace = settings.utf8 ? kWideSpaceUtf8 : kWideSpaceCp932;
  const std::string_view wideOpen = settings.utf8 ? kWideOpenUtf8 : kWideOpenCp932;
  // Past kMostNotes further notes are dropped, and each text is a copy of at most 200 bytes, so
  // the notes stay small and outlive the file's bytes.
  auto note = [&settings](std::size_t line, Settings::Note kind, std::string_view text) {
    if (settings.notes.size() < Settings::kMostNotes)
      settings.notes.push_back({line, kind, std::string(text.substr(0, 200))});
  };
  std::string_view section;
  bool inDate = false;
  // Empty means that no style was seen in [date]; "style =" sets it to an empty value, which is
  // looked up like any other.
  std::optional<std::string_view> style;
  std::size_t styleLine = 0;
  std::string_view styleText;
  bool styleOutside = false;
  for (std::size_t number = 1; !bytes.empty(); ++number) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = trimmed(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // For "[date]" close is 5, so four characters from position 1 are taken; without a closing
      // bracket the rest of the line is the name.
      section = trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      inDate = equalsIgnoringCase(section, "date");
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      note(number,
           line.starts_with(wideOpen)                        ? Settings::Note::kWideBrackets
           : line.find(wideEquals) != std::string_view::npos ? Settings::Note::kWideEquals
                                                             : Settings::Note::kNoEquals,
           line);
      continue;
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    if (!equalsIgnoringCase(name, "style")) {
      note(number,
           name.find(wideSpace) != std::string_view::npos ? Settings::Note::kWideSpace
           : holdsWideLetter(name, settings.utf8)         ? Settings::Note::kWideLetters
                                                          : Settings::Note::kUnknownName,
           line);
      continue;
    }
    if (inDate) {
      // A later style replaces an earlier one, together with the line number and text that a note
      // on it would need.
      style = trimmed(line.substr(equals + 1));
      styleLine = number;
      styleText = line;
    } else {
      styleOutside = true;
      note(number, Settings::Note::kOutsideDate, line);
    }
  }
  if (!style) {
    // A style outside [date] is a problem only if none stood inside; otherwise just its note
    // remains.
    if (styleOutside) settings.problem = Settings::Problem::kWrongSection;
    return settings;
  }
  if (const std::optional<DateStyle> named = dateStyleNamed(*style)) {
    settings.dateStyle = *named;
    settings.fromFile = true;
  } else {
    settings.problem = Settings::Problem::kUnknownStyle;
    settings.value = std::string(*style);
    note(styleLine, Settings::Note::kUnknownStyle, styleText);
  }
  return settings;
}

Settings readSettings() {
  const std::optional<std::string> folder = executableFolder();
  if (!folder) return {};
  const std::string path = *folder + kSettingsFileName;
  Settings settings;
  const PathKind kind = pathKind(path);
  if (kind == PathKind::kMissing) {
    settings.path = path;
    const std::string saved = path + ".txt";
    if (pathKind(saved) == PathKind::kFile) settings.hiddenExtension = saved;
    return settings;
  }
  std::string bytes;
  // A path that exists but is no plain file leaves file null and ends as kUnreadable.
  std::FILE* file = kind == PathKind::kFile ? openUtf8(path, "rb") : nullptr;
  bool read = file != nullptr;
  if (file != nullptr) {
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
      bytes.append(block, n);
      // Sixteen full blocks make exactly 65536 bytes and still pass; one byte more stops the
      // reading.
      if (bytes.size() > kMostSettingsBytes) break;
    }
    read = std::ferror(file) == 0;
    std::fclose(file);
  }
  // The parsed result replaces the whole object, so found, path and the problems of reading must
  // be set after this.
  if (read && bytes.size() <= kMostSettingsBytes) settings = parseSettings(bytes);
  settings.found = read;
  if (!read) settings.problem = Settings::Problem::kUnreadable;
  if (read && bytes.size() > kMostSettingsBytes) settings.problem = Settings::Problem::kTooLarge;
  settings.path = path;
  return settings;
}

}  // namespace formtext
