#include "exchange/settings.h"

#include <cstdio>
#include <optional>

#include "platform/platform.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

// A settings file larger than this is no settings file.

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

Settings parseSettings(std::string_view bytes) {
  Settings settings;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string_view section;
  bool inDate = false;
  std::optional<std::string_view> style;
  bool styleOutside = false;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = trimmed(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      section = trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      inDate = equalsIgnoringCase(section, "date");
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (!equalsIgnoringCase(trimmed(line.substr(0, equals)), "style")) continue;
    if (inDate) {
      style = trimmed(line.substr(equals + 1));
    } else {
      styleOutside = true;
    }
  }
  if (!style) {
    if (styleOutside) settings.problem = Settings::Problem::kWrongSection;
    return settings;
  }
  if (const std::optional<DateStyle> named = dateStyleNamed(*style)) {
    settings.dateStyle = *named;
    settings.fromFile = true;
  } else {
    settings.problem = Settings::Problem::kUnknownStyle;
    settings.value = std::string(*style);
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
    return settings;
  }
  std::string bytes;
  std::FILE* file = kind == PathKind::kFile ? openUtf8(path, "rb") : nullptr;
  bool read = file != nullptr;
  if (file != nullptr) {
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
      bytes.append(block, n);
      if (bytes.size() > kMostSettingsBytes) break;
    }
    read = std::ferror(file) == 0;
    std::fclose(file);
  }
  if (read && bytes.size() <= kMostSettingsBytes) settings = parseSettings(bytes);
  if (!read) settings.problem = Settings::Problem::kUnreadable;
  if (read && bytes.size() > kMostSettingsBytes) settings.problem = Settings::Problem::kTooLarge;
  settings.path = path;
  return settings;
}

}  // namespace formtext
