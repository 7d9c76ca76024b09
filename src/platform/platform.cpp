#include "platform/platform.h"

#include <ctime>

#ifdef _WIN32
#include <share.h>
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace formtext {

bool localDate(CivilDate& date) {
  std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return false;
  std::tm parts{};
#ifdef _WIN32
  if (localtime_s(&parts, &now) != 0) return false;
#else
  if (localtime_r(&now, &parts) == nullptr) return false;
#endif
  date.year = parts.tm_year + 1900;
  date.month = parts.tm_mon + 1;
  date.day = parts.tm_mday;
  return true;
}

std::FILE* openShared(const char* path, const char* mode) {
#ifdef _WIN32
  return _fsopen(path, mode, _SH_DENYNO);
#else
  return std::fopen(path, mode);
#endif
}

#ifdef _WIN32

bool appendCp932AsUtf8(std::string_view character, std::string& out) {
  wchar_t wide[2];
  int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, character.data(),
                              static_cast<int>(character.size()), wide, 2);
  if (n <= 0) return false;
  char utf8[8];
  int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr,
                              nullptr);
  if (m <= 0) return false;
  out.append(utf8, static_cast<std::size_t>(m));
  return true;
}

void useUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

#else

void useUtf8Console() {}

bool appendCp932AsUtf8(std::string_view character, std::string& out) {
  static iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1) || character.empty()) return false;
  char in[2] = {character[0], character.size() > 1 ? character[1] : '\0'};
  char utf8[8];
  char* inp = in;
  char* outp = utf8;
  std::size_t inleft = character.size() > 1 ? 2 : 1;
  std::size_t outleft = sizeof utf8;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh state
  if (iconv(converter, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) ||
      inleft != 0)
    return false;
  out.append(utf8, static_cast<std::size_t>(outp - utf8));
  return true;
}

#endif

}  // namespace formtext
