// The platform's calls on Windows.
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

namespace formtext {

namespace {

// Only a sharing or lock conflict counts here. ERROR_ACCESS_DENIED does not, so replaceFile weighs
// that code itself.
bool isBusy(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

void clearReadOnly(const char* path) {
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would look
  // read-only. Failure is not reported: both callers simply try their own call again and go by its
  // result.
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

}  // namespace

std::FILE* openShared(const char* path, const char* mode, bool* busy) {
  std::FILE* file = _fsopen(path, mode, _SH_DENYNO);
  // _doserrno keeps the system's own error code, where errno would give EACCES for a sharing
  // conflict and for missing rights alike. On success busy is left as it was, so it means
  // something only after a null return.
  if (file == nullptr && busy != nullptr) *busy = isBusy(static_cast<DWORD>(_doserrno));
  return file;
}

std::FILE* createNewFile(const char* path) {
  int fd = -1;
  // _O_EXCL with _O_CREAT makes the test for an existing file and its creation one step, so of two
  // processes trying the same name only one succeeds.
  if (_sopen_s(&fd, path, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYNO,
               _S_IREAD | _S_IWRITE) != 0)
    return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  // The stream owns the descriptor only once _fdopen has succeeded; until then it must be closed
  // here.
  if (file == nullptr) _close(fd);
  return file;
}

bool replaceFile(const char* from, const char* to, bool& busy) {
  busy = false;
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return true;
  // Read at once, since any later system call may overwrite it; the second attempt below reads its
  // own error for the same reason.
  DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED) {
    // A read-only mark does not keep the tool's own exchange file.
    clearReadOnly(to);
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return true;
    error = GetLastError();
  }
  // A file held open without delete sharing shows as access denied too; a
  // folder of that name is no file that frees up.
  const DWORD target = GetFileAttributesA(to);
  // A missing target gives INVALID_FILE_ATTRIBUTES, whose set bits would otherwise pass for a
  // folder.
  const bool folder = target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_DIRECTORY);
  busy = !folder && (isBusy(error) || error == ERROR_ACCESS_DENIED);
  return false;
}

bool removeFile(const char* path) {
  if (DeleteFileA(path)) return true;
  // The mark is cleared only after a first failure, so an ordinary file costs one call; the second
  // attempt alone decides the result.
  clearReadOnly(path);
  return DeleteFileA(path) != 0;
}

namespace {

// The handle still belongs to the stream: it must not be closed on its own, and it knows nothing
// of bytes still in the stream's buffer.
HANDLE handleOf(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

// Leaves identity untouched when it returns false, and leaves the handle open for the caller.
bool identityOfHandle(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return false;
  identity.device = info.dwVolumeSerialNumber;
  // The halves are 32 bits each, so the high one is widened before the shift: high 1 and low 2
  // give 0x100000002.
  identity.index =
      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // FILETIME units of 100 ns, while the POSIX side stores nanoseconds; the value serves for
  // comparison with others from the same system.
  identity.modified = static_cast<long long>(
      (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  return true;
}

// A disk file that is no folder and no reparse point (a link).
bool isPlainFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// The handle as a stream of its own, or closed and null.
std::FILE* streamOf(HANDLE handle, int flags, const char* mode) {
  // From here on the descriptor owns the handle, so the later failure path calls _close alone; a
  // CloseHandle as well would close it twice.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, mode);
  if (file == nullptr) _close(fd);
  return file;
}

}  // namespace

bool identityOf(std::FILE* file, FileIdentity& identity) {
  return identityOfHandle(handleOf(file), identity);
}

// FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too, so success does not mean that the name
// stands for a regular file. Links are followed, as no flag asks for the reparse point itself.
bool identityAt(const char* path, FileIdentity& identity) {
  // No access to the content: only its attributes, whoever holds it.
  const HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool read = identityOfHandle(handle, identity);
  CloseHandle(handle);
  return read;
}

std::FILE* openRegularFile(const char* path, FileIdentity& identity, bool* busy) {
  if (busy != nullptr) *busy = false;
  // Sharing for delete lets other programs rename or replace the file while it is being read.
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder already fails to open here.
  const HANDLE handle =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (busy != nullptr) *busy = isBusy(GetLastError());
    return nullptr;
  }
  // Refuses pipes and devices such as NUL. The identity comes from the open handle, so it
  // describes the file that will be read even if the name is given to another one meanwhile.
  if (GetFileType(handle) != FILE_TYPE_DISK || !identityOfHandle(handle, identity)) {
    CloseHandle(handle);
    return nullptr;
  }
  return streamOf(handle, _O_RDONLY | _O_BINARY, "rb");
}

std::FILE* openAnswerInPlace(const char* path, bool* busy) {
  if (busy != nullptr) *busy = false;
  // The reparse point itself, not what it points to: it is then refused.
  const HANDLE handle = CreateFileA(
      path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (busy != nullptr) *busy = isBusy(GetLastError());
    return nullptr;
  }
  // OPEN_ALWAYS keeps existing content, so nothing is cut before the file has proved to be a plain
  // one. SetEndOfFile cuts at the file position, which is 0 on a newly opened handle.
  if (!isPlainFile(handle) || !SetEndOfFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  return streamOf(handle, _O_WRONLY | _O_BINARY, "wb");
}

bool emptyFile(std::FILE* file) {
  // Flushed first, or buffered bytes could reach the file after the cut. The seek must also come
  // before SetEndOfFile, which cuts at the current position and not at the start.
  std::fflush(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return false;
  return SetEndOfFile(handleOf(file)) != 0;
}

bool processIsGone(unsigned long pid) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process != nullptr) {
    CloseHandle(process);
    return false;
  }
  // The code OpenProcess gives for an id that no process has. Another failure, such as access
  // denied, may well concern a running process and so counts as not gone.
  return GetLastError() == ERROR_INVALID_PARAMETER;
}

std::string machineName() {
  // The installation's own id; two Wine prefixes on one machine each have
  // theirs, and number their processes each on its own.
  wchar_t guid[64] = {};
  // RegGetValueW counts in bytes, not in characters.
  DWORD bytes = sizeof guid;
  // RRF_SUBKEY_WOW6464KEY reads the 64-bit view of the registry from a 32-bit build too, so both
  // builds get the same id.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                   RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &bytes) == ERROR_SUCCESS) {
    std::string text;
    for (const wchar_t* c = guid; *c != 0; ++c) text += static_cast<char>(*c & 0x7F);
    return "guid/" + text;
  }
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  // Going in, size is the whole buffer; coming out, it is the name's length without the null. With
  // neither id nor name the result is empty.
  if (!GetComputerNameA(name, &size)) return {};
  return std::string(name, size);
}

std::optional<long long> secondsSinceWritten(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return std::nullopt;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) {
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                  t.dwLowDateTime);
  };
  // Whole seconds, the rest dropped: 25000000 ticks give 2. A write time ahead of the clock by a
  // second or more gives a negative number.
  return (ticks(now) - ticks(data.ftLastWriteTime)) / 10000000;  // 100 ns ticks
}

std::vector<std::string> namesStartingWith(std::string_view prefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  const std::string pattern = std::string(prefix) + "*";
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string_view name(found.cFileName);
    // The search ignores case and may also match a file's short 8.3 name, so the prefix is
    // compared again exactly: for "ab", a found "AB1" is dropped.
    if (name.starts_with(prefix)) names.emplace_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

void endQuietlyOnSignals() {}
void removeOnSignal(const char*) {}
void emptyOnSignal(std::FILE*) {}

unsigned long processId() { return GetCurrentProcessId(); }

// ms must not be negative: as a DWORD, -1 is INFINITE.
void pauseFor(int ms) { Sleep(static_cast<DWORD>(ms)); }

bool appendCp932AsUtf8(std::string_view character, std::string& out) {
  wchar_t wide[2];
  // MB_ERR_INVALID_CHARS makes invalid bytes fail instead of turning into a substitute character.
  // An empty input fails as well, since the call rejects a length of 0.
  int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, character.data(),
                              static_cast<int>(character.size()), wide, 2);
  if (n <= 0) return false;
  // Room enough: two UTF-16 units take at most 6 bytes. The bytes 82 A0, for example, become
  // U+3042 and then E3 81 82.
  char utf8[8];
  int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
  if (m <= 0) return false;
  out.append(utf8, static_cast<std::size_t>(m));
  return true;
}

namespace {

std::wstring wide(std::string_view utf8) {
  // A length of 0 is an error to the call below, hence the early return. The explicit lengths also
  // keep a terminating null out of the result.
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

}  // namespace

std::optional<std::string> executableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::nullopt;
    // A path that does not fit is cut and n equals the buffer size, so only a smaller n is a whole
    // path. The buffer doubles from 260 up to 33280 before the search is given up.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return std::nullopt;
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::nullopt;
  path.resize(slash + 1);
  const int n = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr,
                                    0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::FILE* openUtf8(const std::string& path, const char* mode) {
  return _wfsopen(wide(path).c_str(), wide(mode).c_str(), _SH_DENYNO);
}

namespace {

std::string utf8Of(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace

std::optional<std::string> currentFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (n == 0) return std::nullopt;
    if (n < path.size()) {
      path.resize(n);
      return utf8Of(path);
    }
    // Unlike GetModuleFileNameW, this call returns the size it needs, null included, so the next
    // pass normally fits; the loop covers a folder that changes in between.
    path.resize(n);
  }
}

std::string lastOpenError() {
  // Holds only until another runtime call sets _doserrno, so this must be asked right after the
  // failed open.
  const DWORD code = static_cast<DWORD>(_doserrno);
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the call stores a pointer to its own buffer in text, hence the cast and
  // the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are given
  // for them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  if (text != nullptr) LocalFree(text);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied". U+3002 is the Japanese full stop.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
          message.back() == L'.' || message.back() == L'\u3002'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(code) : utf8Of(message);
}

PathKind pathKind(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  // Any failure to read the attributes counts as missing, not just an absent name. kOther is not
  // returned on this side.
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kFolder;
  return PathKind::kFile;
}

bool userLanguageIsJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

void writeUtf8(std::FILE* stream, std::string_view text) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console handle, which is how a redirected stream is told
  // apart.
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // WriteConsoleW bypasses the stream's buffer, so text written earlier must go out first to
    // keep its order.
    std::fflush(stream);
    const std::wstring w = wide(text);
    for (std::size_t at = 0; at < w.size();) {
      // At most 16384 units a call: 40000 go out as 16384, 16384 and 7232 if each call writes its
      // whole chunk.
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(w.size() - at, 1 << 14));
      DWORD done = 0;
      // A call that writes nothing ends the loop, which would otherwise never advance.
      if (!WriteConsoleW(handle, w.data() + at, chunk, &done, nullptr) || done == 0) break;
      at += done;
    }
    return;
  }
  // Redirected or piped: in the console's output code page, or the OEM one
  // where there is no console (932 on a Japanese system), as Windows' own
  // commands write, so that "| more" and "> file" both read right.
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) codePage = GetOEMCP();
  if (codePage == CP_UTF8) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  const std::wstring w = wide(text);
  if (w.empty()) return;
  // Characters the code page lacks come out as its default character, so this output can lose text
  // where the console and UTF-8 paths do not.
  const int n = WideCharToMultiByte(codePage, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return;
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, w.data(), static_cast<int>(w.size()), bytes.data(), n, nullptr,
                      nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

}  // namespace formtext
