// Everything that differs between Windows and the other platforms, behind
// plain functions: platform_win32.cpp and platform_posix.cpp each hold one
// system's side, platform.cpp what they share. Nothing else in the system
// asks which platform it is on.
#ifndef FORMTEXT_PLATFORM_PLATFORM_H_
#define FORMTEXT_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formtext {

struct CivilDate {
  int year;   // full year, e.g. 2026
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// Today's date in the process's local time zone; false when the clock or
// the time zone cannot be read.
bool localDate(CivilDate& date);

// Opens a file in binary mode ("rb" or "wb") without sharing restrictions;
// null on failure, with busy set where another program holds it (Windows).
std::FILE* openShared(const char* path, const char* mode, bool* busy = nullptr);

// What tells one file's content from another's: which file it is (device
// and inode; Windows: volume serial and file index), its size, and when its
// content was last written, at full precision. What an access, an
// attribute, a mode, a link or a rename changes is not part of it.
struct FileIdentity {
  unsigned long long device = 0, index = 0, size = 0;
  long long modified = 0;  // in the system's own units
  bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file; false where it cannot be read.
bool identityOf(std::FILE* file, FileIdentity& identity);

// The identity of the file a name stands for now, without opening it for
// reading; false where there is none or it cannot be read.
bool identityAt(const char* path, FileIdentity& identity);

// Opens a regular file for reading as openShared does, never waiting for a
// writer (a FIFO): null where it is missing or no regular file; identity is
// what it was when opened.
std::FILE* openRegularFile(const char* path, FileIdentity& identity, bool* busy = nullptr);

// Opens an answer file to be written in place, emptied, never through a
// link and never waiting for a reader: null where it is no regular file or
// cannot be opened or created, with busy as for openShared.
std::FILE* openAnswerInPlace(const char* path, bool* busy = nullptr);

// Cuts an open file back to nothing; false where it cannot.
bool emptyFile(std::FILE* file);

// True where no process with this id runs any more; false where one runs,
// or it cannot be told.
bool processIsGone(unsigned long pid);

// The identity of this process's space of process ids, between whose runs
// alone process ids compare. POSIX: host name, boot id and process id
// namespace; Windows: MachineGuid (a Wine prefix has its own), else the
// computer name.
std::string machineName();

// How many seconds ago the file at path was last written; nullopt where
// that cannot be read.
std::optional<long long> secondsSinceWritten(const char* path);

// The names in the current folder that begin with prefix.
std::vector<std::string> namesStartingWith(std::string_view prefix);

// For a run that writes its answer: a write past the file size limit fails
// (SIGXFSZ is ignored), and every signal that would end the process and can
// be caught (not those of a fault of the program) removes the file named by
// removeOnSignal and empties the one given to emptyOnSignal (empty path,
// null file: none) before the process ends as the signal would. Nothing on
// Windows, where the host ends a program without a signal.
void endQuietlyOnSignals();
void removeOnSignal(const char* path);
void emptyOnSignal(std::FILE* file);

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

// One code page 932 character appended to out as UTF-8, for showing text;
// false, with out unchanged, when the bytes are no character of it.
bool appendCp932AsUtf8(std::string_view character, std::string& out);

// The program's arguments as UTF-8, argv[0] left out. On Windows they come
// from the wide command line, so that any path survives.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Opens a file named in UTF-8, like openShared; on Windows through the
// wide path, so that a name with Japanese characters opens.
std::FILE* openUtf8(const std::string& path, const char* mode);

// The folder of the running executable as UTF-8, with its separator at the
// end; nullopt where it cannot be found.
std::optional<std::string> executableFolder();

// The current folder as UTF-8; nullopt where it cannot be read.
std::optional<std::string> currentFolder();

// Why the last openUtf8 that returned null failed, as the system says it,
// in UTF-8 (on Windows FormatMessageW, in the user's language).
std::string lastOpenError();

// What stands at a path named in UTF-8.
enum class PathKind { kMissing, kFile, kFolder, kOther };
PathKind pathKind(const std::string& path);

// True where the user's language is Japanese: Windows' UI language, else
// LC_ALL, LC_MESSAGES or LANG starting with "ja".
bool userLanguageIsJapanese();

// Writes UTF-8 text to stream: a Windows console as UTF-16 (WriteConsoleW),
// a redirected stream on Windows in the console's output code page (or the
// OEM one without a console), any other stream as it is.
void writeUtf8(std::FILE* stream, std::string_view text);

}  // namespace formtext

#endif  // FORMTEXT_PLATFORM_PLATFORM_H_
