// Everything that differs between Windows and the other platforms, behind
// plain functions. Nothing else in the system asks which platform it is on.
#ifndef FORMTEXT_PLATFORM_PLATFORM_H_
#define FORMTEXT_PLATFORM_PLATFORM_H_

#include <cstdio>

namespace formtext {

struct CivilDate {
  int year;   // full year, e.g. 2026
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// Today's date in the process's local time zone; false when the clock or
// the time zone cannot be read.
bool localDate(CivilDate& date);

// Opens a file in binary mode without any sharing restriction, so that the
// host may keep reading and writing it. mode is "rb" or "wb"; null on
// failure.
std::FILE* openShared(const char* path, const char* mode);

}  // namespace formtext

#endif  // FORMTEXT_PLATFORM_PLATFORM_H_
