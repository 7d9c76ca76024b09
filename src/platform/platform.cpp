#include "platform/platform.h"

#include <ctime>

// What is the same everywhere: the date (but for the name of the
// thread-safe local-time call).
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

}  // namespace formtext
