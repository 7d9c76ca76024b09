// Everything that differs between Windows and the other platforms, behind
// plain functions. Nothing else in the system asks which platform it is on.
#ifndef FORMTEXT_PLATFORM_PLATFORM_H_
#define FORMTEXT_PLATFORM_PLATFORM_H_

#include <cstdio>
#include <string>
#include <string_view>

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
// failure, with busy set (when given) where another program holds the file
// (Windows sharing or lock violations; never elsewhere).
std::FILE* openShared(const char* path, const char* mode, bool* busy = nullptr);

// Creates path, which must not exist yet, for writing in binary mode
// without sharing restrictions; null when it exists or cannot be made.
std::FILE* createNewFile(const char* path);

// Puts from in place of to in one step, replacing a file of that name even
// when it is marked read-only; false, with busy set where another program
// holds to, when it cannot.
bool replaceFile(const char* from, const char* to, bool& busy);

// Removes a file, read-only or not; false when it cannot.
bool removeFile(const char* path);

// A number that tells this process from the others running now.
unsigned long processId();

// Waits about ms milliseconds.
void pauseFor(int ms);

// One code page 932 character (one or two bytes) appended to out as UTF-8,
// for showing text on a terminal; false, with out unchanged, when the bytes
// are no character of the code page. The tool itself never converts text.
bool appendCp932AsUtf8(std::string_view character, std::string& out);

// Makes the console show UTF-8 output (Windows consoles default to the
// system code page); nothing elsewhere.
void useUtf8Console();

}  // namespace formtext

#endif  // FORMTEXT_PLATFORM_PLATFORM_H_
