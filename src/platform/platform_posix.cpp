// The platform's calls on Linux and other POSIX systems.
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <csignal>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace formtext {

// Serves the program's file, process, signal and language requests through POSIX calls. Paths go
// to the system as the bytes given, and a busy flag comes back false, since a failed open here is
// not blamed on another holder. Files are identified by four values from a stat record, read
// through an open stream or by name, so the two can be compared. The signal functions share static
// state: a path and a descriptor stored in advance, which the installed handler reads when a
// signal arrives.
std::FILE* openShared(const char* path, const char* mode, bool* busy) {
  if (busy != nullptr) *busy = false;  // nothing holds a file here
  return std::fopen(path, mode);
}

std::FILE* createNewFile(const char* path) {
  // O_EXCL fails when the name exists already, even as a dangling link, so of two processes racing
  // for one name only one gets a stream.
  const int fd = ::open(path, O_CREAT | O_EXCL | O_WRONLY, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  // fdopen owns the descriptor only on success, so after a failure it must be closed here.
  if (file == nullptr) ::close(fd);
  return file;
}

bool replaceFile(const char* from, const char* to, bool& busy) {
  busy = false;
  // rename replaces whatever the name held, read-only or not, in one step.
  return std::rename(from, to) == 0;
}

bool removeFile(const char* path) { return ::unlink(path) == 0; }  // files only

namespace {

FileIdentity identityOfStat(const struct stat& info) {
  FileIdentity identity;
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.index = static_cast<unsigned long long>(info.st_ino);
  identity.size = static_cast<unsigned long long>(info.st_size);
  // One count of nanoseconds: 2 s and 5 ns become 2000000005.
  identity.modified =
      static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  return identity;
}

// The descriptor as a stream of its own, or closed and null.
std::FILE* streamOf(int fd, const char* mode) {
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, mode);
  if (file == nullptr && fd >= 0) ::close(fd);
  return file;
}

}  // namespace

bool identityOf(std::FILE* file, FileIdentity& identity) {
  struct stat info {};
  // Asks the open file, so the answer holds even after its name was moved or replaced. Bytes still
  // in the stream's buffer are not in the size.
  if (::fstat(::fileno(file), &info) != 0) return false;
  identity = identityOfStat(info);
  return true;
}

bool identityAt(const char* path, FileIdentity& identity) {
  struct stat info {};
  // stat follows a symbolic link, so this matches identityOf for a stream opened by the same name.
  if (::stat(path, &info) != 0) return false;
  identity = identityOfStat(info);
  return true;
}

std::FILE* openRegularFile(const char* path, FileIdentity& identity, bool* busy) {
  if (busy != nullptr) *busy = false;
  // Non-blocking, so that a FIFO does not wait for a writer; the type is
  // read from the open file itself, never again by the name.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Only the open needed the flag; reads through the stream should block as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  identity = identityOfStat(info);
  return streamOf(fd, "rb");
}

std::FILE* openAnswerInPlace(const char* path, bool* busy) {
  if (busy != nullptr) *busy = false;
  // There is no O_TRUNC, so nothing is cut before the type is known. O_NOFOLLOW refuses a link as
  // the last part of the path, and O_NONBLOCK makes a FIFO without a reader fail instead of wait.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info {};
  // Evaluated left to right: the cut is reached only for a regular file. It is needed because
  // fdopen with "wb" does not truncate.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return streamOf(fd, "wb");
}

bool emptyFile(std::FILE* file) {
  std::fflush(file);
  // ftruncate leaves the position alone. Without the seek, a write after 100 earlier bytes would
  // start at offset 100, behind a gap of zeros.
  return ::ftruncate(::fileno(file), 0) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

bool processIsGone(unsigned long pid) {
  // kill takes 0 and negative numbers as process groups, and a number too large for pid_t could
  // turn negative in the cast. Such ids are reported as not gone.
  if (pid == 0 || pid > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return false;
  // Signal 0 only tests for existence. EPERM means that the process is there but belongs to
  // someone else, so ESRCH alone counts as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string machineName() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  std::string name(host);
  // Every boot of every machine has an id of its own; the first process id
  // namespace has the same inode on every Linux machine.
  const int boot = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
  if (boot >= 0) {
    char id[64];
    const ssize_t n = ::read(boot, id, sizeof id);
    ::close(boot);
    if (n > 0) name += "/" + std::string(id, static_cast<std::size_t>(n));
  }
  // A container may share the host name but not the process ids.
  struct stat ns {};
  if (::stat("/proc/self/ns/pid", &ns) == 0) name += "/" + std::to_string(ns.st_ino);
  return name;
}

std::optional<long long> secondsSinceWritten(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0) return std::nullopt;
  // Negative when the file's time lies ahead of the clock.
  return static_cast<long long>(::time(nullptr)) - static_cast<long long>(info.st_mtim.tv_sec);
}

std::vector<std::string> namesStartingWith(std::string_view prefix) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name(entry->d_name);
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  ::closedir(folder);
  return names;
}

namespace {

// The file a signal removes, and the one it empties: fixed, as a signal
// handler may only read what is there.
char signalPath[4096];
// Cleared before signalPath changes and set after, so that the handler does not act on a
// half-copied path.
volatile std::sig_atomic_t signalPathSet = 0;
volatile std::sig_atomic_t signalEmpties = -1;  // a descriptor

extern "C" void removeAndEnd(int signal) {
  if (signalPathSet != 0) ::unlink(signalPath);
  if (signalEmpties >= 0 && ::ftruncate(signalEmpties, 0) != 0) {
  }
  // Ends the process as the signal would have.
  std::signal(signal, SIG_DFL);
  // The signal is blocked while its handler runs, so this one stays pending and takes its default
  // action when the handler returns.
  std::raise(signal);
}

}  // namespace

namespace {

// Every signal that ends a process by default and that a handler may
// catch, but those of a fault of the program itself (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL), after which nothing it holds can be trusted.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE, SIGABRT, SIGTRAP, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

}  // namespace

void endQuietlyOnSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = removeAndEnd;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

void removeOnSignal(const char* path) {
  signalPathSet = 0;
  const std::size_t n = std::strlen(path);
  // An empty or overlong path leaves removal switched off; 4095 bytes is the longest that fits
  // with its terminator.
  if (n == 0 || n >= sizeof signalPath) return;
  std::memcpy(signalPath, path, n + 1);
  signalPathSet = 1;
}

// Only the number is kept, so pass null before closing the stream: the system may give the same
// number to another file.
void emptyOnSignal(std::FILE* file) { signalEmpties = file != nullptr ? ::fileno(file) : -1; }

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

void pauseFor(int ms) {
  timespec wait{ms / 1000, (ms % 1000) * 1000000L};
  // An interrupted sleep leaves the remaining time in wait, so the loop sleeps only the rest.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::optional<std::string> executableFolder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink neither terminates nor reports a cut path, so a completely filled buffer is treated
  // as cut.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return std::nullopt;
  const std::string_view whole(path, static_cast<std::size_t>(n));
  const std::size_t slash = whole.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return std::string(whole.substr(0, slash + 1));
}

std::FILE* openUtf8(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::optional<std::string> currentFolder() {
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return std::nullopt;
  return std::string(buf);
}

std::string lastOpenError() { return std::strerror(errno); }

PathKind pathKind(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  return S_ISREG(info.st_mode) ? PathKind::kFile : PathKind::kOther;
}

bool userLanguageIsJapanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is not empty decides alone: LC_ALL=C with LANG=ja_JP.UTF-8 gives
    // false.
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
  // A failed earlier call may have left the shared converter in the middle of a character.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh state
  if (iconv(converter, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) ||
      inleft != 0)
    return false;
  out.append(utf8, static_cast<std::size_t>(outp - utf8));
  return true;
}

}  // namespace formtext
