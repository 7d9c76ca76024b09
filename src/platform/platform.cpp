#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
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

#ifdef _WIN32

namespace {

bool isBusy(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

void clearReadOnly(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

}  // namespace

std::FILE* openShared(const char* path, const char* mode, bool* busy) {
  std::FILE* file = _fsopen(path, mode, _SH_DENYNO);
  if (file == nullptr && busy != nullptr) *busy = isBusy(static_cast<DWORD>(_doserrno));
  return file;
}

char* allocateBuffer(std::size_t size) { return static_cast<char*>(::operator new(size)); }

void releaseBuffer(char* buffer, std::size_t) noexcept { ::operator delete(buffer); }

FileReads openFileReads(std::FILE* file) {
  FileReads reads;
  const HANDLE stream = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  const HANDLE own =
      ReOpenFile(stream, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 FILE_FLAG_OVERLAPPED);
  reads.owned = own != INVALID_HANDLE_VALUE;
  reads.handle = reads.owned ? own : stream;  // the stream's: one read at a time
  return reads;
}

void closeFileReads(FileReads& reads) {
  if (reads.owned) CloseHandle(static_cast<HANDLE>(reads.handle));
  reads = FileReads{};
}

namespace {

// One read at an offset, waited for; false at the end or on an error.
bool readOnce(const FileReads& reads, unsigned long long from, char* to, DWORD want, DWORD& got,
              bool& failed) {
  const HANDLE handle = static_cast<HANDLE>(reads.handle);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(from);
  at.OffsetHigh = static_cast<DWORD>(from >> 32);
  // An event of its own: other threads' reads on the handle would signal it.
  at.hEvent = reads.owned ? CreateEventW(nullptr, TRUE, FALSE, nullptr) : nullptr;
  if (reads.owned && at.hEvent == nullptr) {
    failed = true;
    return false;
  }
  got = 0;
  BOOL done = ReadFile(handle, to, want, &got, &at);
  if (!done && GetLastError() == ERROR_IO_PENDING)
    done = GetOverlappedResult(handle, &at, &got, TRUE);
  const DWORD error = done ? ERROR_SUCCESS : GetLastError();
  if (at.hEvent != nullptr) CloseHandle(at.hEvent);
  failed = !done && error != ERROR_HANDLE_EOF;
  return done && got > 0;
}

}  // namespace

long long readFileAt(const FileReads& reads, unsigned long long offset, char* to, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const std::size_t left = n - done;
    const DWORD want = left < (1u << 30) ? static_cast<DWORD>(left) : (1u << 30);
    DWORD got = 0;
    bool failed = false;
    if (!readOnce(reads, offset + done, to + done, want, got, failed)) {
      if (failed) return -1;
      break;
    }
    done += got;
  }
  return static_cast<long long>(done);
}

std::FILE* createNewFile(const char* path) {
  int fd = -1;
  if (_sopen_s(&fd, path, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYNO,
               _S_IREAD | _S_IWRITE) != 0)
    return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
}

bool replaceFile(const char* from, const char* to, bool& busy) {
  busy = false;
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return true;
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
  const bool folder = target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_DIRECTORY);
  busy = !folder && (isBusy(error) || error == ERROR_ACCESS_DENIED);
  return false;
}

bool removeFile(const char* path) {
  if (DeleteFileA(path)) return true;
  clearReadOnly(path);
  return DeleteFileA(path) != 0;
}

unsigned long processId() { return GetCurrentProcessId(); }

void pauseFor(int ms) { Sleep(static_cast<DWORD>(ms)); }

bool appendCp932AsUtf8(std::string_view character, std::string& out) {
  wchar_t wide[2];
  int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, character.data(),
                              static_cast<int>(character.size()), wide, 2);
  if (n <= 0) return false;
  char utf8[8];
  int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
  if (m <= 0) return false;
  out.append(utf8, static_cast<std::size_t>(m));
  return true;
}

namespace {

std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

}  // namespace

std::FILE* openUtf8(const std::string& path, const char* mode) {
  return _wfsopen(wide(path).c_str(), wide(mode).c_str(), _SH_DENYNO);
}

PathKind pathKind(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kFolder;
  return PathKind::kFile;
}

bool userLanguageIsJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

void writeUtf8(std::FILE* stream, std::string_view text) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    std::fflush(stream);
    const std::wstring w = wide(text);
    for (std::size_t at = 0; at < w.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(w.size() - at, 1 << 14));
      DWORD done = 0;
      if (!WriteConsoleW(handle, w.data() + at, chunk, &done, nullptr) || done == 0) break;
      at += done;
    }
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
}

#else

std::FILE* openShared(const char* path, const char* mode, bool* busy) {
  if (busy != nullptr) *busy = false;  // nothing holds a file here
  return std::fopen(path, mode);
}

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

char* allocateBuffer(std::size_t size) {
  if (size < kHugePage) return static_cast<char*>(::operator new(size));
  void* memory = ::operator new (size, std::align_val_t{kHugePage});
  ::madvise(memory, size / kHugePage * kHugePage, MADV_HUGEPAGE);  // a hint: no error matters
  return static_cast<char*>(memory);
}

void releaseBuffer(char* buffer, std::size_t size) noexcept {
  if (size < kHugePage) {
    ::operator delete(buffer);
  } else {
    ::operator delete (buffer, std::align_val_t{kHugePage});
  }
}

FileReads openFileReads(std::FILE* file) {
  FileReads reads;
  reads.descriptor = ::fileno(file);  // pread leaves the stream's position alone
  return reads;
}

void closeFileReads(FileReads& reads) { reads = FileReads{}; }

long long readFileAt(const FileReads& reads, unsigned long long offset, char* to, std::size_t n) {
  const int fd = reads.descriptor;
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, to + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

std::FILE* createNewFile(const char* path) {
  const int fd = ::open(path, O_CREAT | O_EXCL | O_WRONLY, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
}

bool replaceFile(const char* from, const char* to, bool& busy) {
  busy = false;
  // rename replaces whatever the name held, read-only or not, in one step.
  return std::rename(from, to) == 0;
}

bool removeFile(const char* path) { return ::unlink(path) == 0; }  // files only

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

void pauseFor(int ms) {
  timespec wait{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::FILE* openUtf8(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

PathKind pathKind(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  return S_ISREG(info.st_mode) ? PathKind::kFile : PathKind::kOther;
}

bool userLanguageIsJapanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ja");
  }
  return false;
}

void writeUtf8(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

bool appendCp932AsUtf8(std::string_view character, std::string& out) {
  static iconv_t converter = iconv_open("UTF-8", "CP932");
  // iconv_open reports failure as (iconv_t)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  const iconv_t failed = reinterpret_cast<iconv_t>(-1);
  if (converter == failed || character.empty()) return false;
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
