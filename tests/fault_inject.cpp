// A fault library for the black-box tests on Linux, loaded into the tool
// with LD_PRELOAD. It stands between the tool and the C library and does
// what the environment asks:
//
//   FAULT_INPUT=truncate|rewrite|rename  what happens to jwc_temp.txt: its
//     |touch-access|chmod|chmod-same     bytes change, or only what an
//     |link|rename-back|open-append      access, a mode, a second name, a
//                                        rename away and back, or an open
//                                        for appending that writes nothing
//                                        (a copy-up on an overlay) changes
//   FAULT_AT=read:N|rewind|again:N|write:N
//                                        when: before the N-th read of the
//                                        input (1: after the open), when the
//                                        input is first read again from its
//                                        start, before the N-th read after
//                                        the latest such rewind, or before
//                                        the N-th write to another file
//   FAULT_WITH=PATH                      rewrite: the same-sized bytes to
//                                        write over it; rename: the file
//                                        moved over it; link: the second
//                                        name; rename-back: where it goes
//   FAULT_RAISE=TERM|INT|HUP|QUIT|USR1   that signal, raised after the write
//     |ALRM|XCPU|KILL
//                                        FAULT_AT=write:N names, or with
//                                        FAULT_AT=temporary right after a
//                                        .tmp file is made (KILL: a run
//                                        ended with no chance to clean up)
//   FAULT_WRITE_LIMIT=N                  writes to any other file fail with
//                                        ENOSPC once N bytes are written
//   FAULT_NO_TEMPORARY=1                 no new .tmp file can be created
//   FAULT_BOOT_ID=PATH                   the boot id is read from PATH: a
//                                        run of another boot, or of another
//                                        machine of the same host name
//
// Not shipped, and built only with the tests.
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

int inputFd = -1;
long readsSeen = 0;
long readsAgain = -1;  // counted from the rewind
long writesSeen = 0;
bool done = false;
long long written = 0;

const char* env(const char* name) { return std::getenv(name); }

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void copyOver(const char* from, int to) {
  char block[1 << 16];
  const int in = real<int (*)(const char*, int, ...)>("open")(from, O_RDONLY);
  if (in < 0) return;
  off_t at = 0;
  for (ssize_t n; (n = ::read(in, block, sizeof block)) > 0; at += n) {
    if (::pwrite(to, block, static_cast<std::size_t>(n), at) != n) break;
  }
  ::close(in);
}

// Waits until the clock that stamps file times has passed the input's
// last change, so that the change made next shows in the file's times.
// Asks the kernel itself: a preloaded fake clock must not move this.
void waitForTheFileClock() {
  struct stat info {};
  if (::syscall(SYS_fstat, inputFd, &info) != 0) return;
  const auto later = [](const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
  };
  const timespec last = later(info.st_ctim, info.st_mtim) ? info.st_ctim : info.st_mtim;
  timespec now{};
  do {
    ::sched_yield();
    ::syscall(SYS_clock_gettime, CLOCK_REALTIME_COARSE, &now);
  } while (!later(now, last));
}

void act() {
  if (done || env("FAULT_INPUT") == nullptr) return;
  done = true;
  const std::string_view what = env("FAULT_INPUT");
  waitForTheFileClock();
  if (what == "truncate") {
    struct stat info {};
    if (::fstat(inputFd, &info) != 0 || ::truncate("jwc_temp.txt", info.st_size / 2) != 0)
      std::abort();
  } else if (what == "rewrite") {
    const int out = real<int (*)(const char*, int, ...)>("open")("jwc_temp.txt", O_WRONLY);
    if (out < 0) std::abort();
    copyOver(env("FAULT_WITH"), out);
    ::close(out);
  } else if (what == "rename") {
    if (std::rename(env("FAULT_WITH"), "jwc_temp.txt") != 0) std::abort();
  } else if (what == "touch-access") {
    const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
    if (::utimensat(AT_FDCWD, "jwc_temp.txt", times, 0) != 0) std::abort();
  } else if (what == "chmod" || what == "chmod-same") {
    struct stat info {};
    if (::stat("jwc_temp.txt", &info) != 0) std::abort();
    const mode_t mode = what == "chmod" ? (info.st_mode & 07777 & ~0222) : (info.st_mode & 07777);
    if (::chmod("jwc_temp.txt", mode) != 0) std::abort();
  } else if (what == "link") {
    if (::link("jwc_temp.txt", env("FAULT_WITH")) != 0) std::abort();
  } else if (what == "open-append") {
    const int out =
        real<int (*)(const char*, int, ...)>("open")("jwc_temp.txt", O_WRONLY | O_APPEND);
    if (out < 0) std::abort();
    ::close(out);
  } else if (what == "rename-back") {
    if (std::rename("jwc_temp.txt", env("FAULT_WITH")) != 0 ||
        std::rename(env("FAULT_WITH"), "jwc_temp.txt") != 0)
      std::abort();
  }
}

// The signal FAULT_RAISE names, where FAULT_AT is when.
void raiseAt(std::string_view when) {
  const char* name = env("FAULT_RAISE");
  const char* value = env("FAULT_AT");
  if (name == nullptr || value == nullptr || std::string_view(value) != when) return;
  const std::string_view signal(name);
  const struct {
    std::string_view name;
    int number;
  } kSignals[] = {{"INT", SIGINT},   {"HUP", SIGHUP},   {"QUIT", SIGQUIT}, {"USR1", SIGUSR1},
                  {"ALRM", SIGALRM}, {"XCPU", SIGXCPU}, {"KILL", SIGKILL}};
  int number = SIGTERM;
  for (const auto& known : kSignals) {
    if (known.name == signal) number = known.number;
  }
  std::raise(number);
}

bool at(std::string_view when) {
  const char* value = env("FAULT_AT");
  return value != nullptr && std::string_view(value) == when;
}

int opened(const char* path, int fd, int flags) {
  if (fd >= 0 && std::string_view(path) == "jwc_temp.txt" && (flags & O_ACCMODE) == O_RDONLY)
    inputFd = fd;
  return fd;
}

bool refused(const char* path, int flags) {
  const std::string_view name(path);
  if (env("FAULT_NO_TEMPORARY") == nullptr || (flags & O_CREAT) == 0 || (flags & O_EXCL) == 0)
    return false;
  if (name.size() < 4 || name.substr(name.size() - 4) != ".tmp") return false;
  errno = ENOSPC;
  return true;
}

// The C library's open of that name, after the faults asked for.
int openAs(const char* name, const char* path, int flags, va_list args) {
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
  if (refused(path, flags)) return -1;
  if (env("FAULT_BOOT_ID") != nullptr &&
      std::string_view(path) == "/proc/sys/kernel/random/boot_id")
    path = env("FAULT_BOOT_ID");
  const int fd = opened(path, real<int (*)(const char*, int, ...)>(name)(path, flags, mode), flags);
  const std::string_view made(path);
  if (fd >= 0 && (flags & O_CREAT) != 0 && made.ends_with(".tmp")) raiseAt("temporary");
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openAs("open", path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openAs("open64", path, flags, args);
  va_end(args);
  return fd;
}

size_t fread(void* to, size_t size, size_t n, FILE* stream) {
  if (inputFd >= 0 && fileno(stream) == inputFd) {
    ++readsSeen;
    if (readsAgain >= 0) ++readsAgain;
    const char* when = env("FAULT_AT");
    if (when != nullptr && std::string_view(when).starts_with("read:") &&
        readsSeen == std::atol(when + 5))
      act();
    if (when != nullptr && std::string_view(when).starts_with("again:") &&
        readsAgain == std::atol(when + 6))
      act();
  }
  return real<size_t (*)(void*, size_t, size_t, FILE*)>("fread")(to, size, n, stream);
}

int fseek(FILE* stream, long offset, int whence) {
  if (inputFd >= 0 && fileno(stream) == inputFd && offset == 0 && whence == SEEK_SET) {
    readsAgain = 0;
    if (at("rewind")) act();
  }
  return real<int (*)(FILE*, long, int)>("fseek")(stream, offset, whence);
}

size_t fwrite(const void* from, size_t size, size_t n, FILE* stream) {
  if (fileno(stream) != inputFd && fileno(stream) > 2) {
    const char* when = env("FAULT_AT");
    if (when != nullptr && std::string_view(when).starts_with("write:") &&
        ++writesSeen == std::atol(when + 6)) {
      act();
      if (env("FAULT_RAISE") != nullptr) {
        const size_t done =
            real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite")(from, size, n, stream);
        fflush(stream);
        raiseAt(when);
        return done;
      }
    }
  }
  const char* limit = env("FAULT_WRITE_LIMIT");
  if (limit != nullptr && fileno(stream) != inputFd && fileno(stream) > 2) {
    const long long room = std::atoll(limit) - written;
    const long long want = static_cast<long long>(size * n);
    if (want > room) {
      const size_t part = room > 0 ? static_cast<size_t>(room) : 0;
      if (part > 0)
        real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite")(from, 1, part, stream);
      written += static_cast<long long>(part);
      stream->_flags |= 0x20;  // the stream's error mark, as a failed write leaves it
      errno = ENOSPC;
      return size == 0 ? 0 : part / size;
    }
    written += want;
  }
  return real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite")(from, size, n, stream);
}

}  // extern "C"
