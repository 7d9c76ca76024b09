// The platform's calls on Linux and other POSIX systems.
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <thread>

#include <fcntl.h>
#include <iconv.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formtext {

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


namespace {

// The CPUs a cgroup quota grants, rounded up: "max" or no file, none.
std::size_t cgroupCpus() {
  std::FILE* file = std::fopen("/sys/fs/cgroup/cpu.max", "rb");  // cgroup v2
  if (file == nullptr) return 0;
  char quota[32] = {};
  long long period = 0;
  const int got = std::fscanf(file, "%31s %lld", quota, &period);
  std::fclose(file);
  if (got != 2 || period <= 0 || std::string_view(quota) == "max") return 0;
  const long long granted = std::atoll(quota);
  if (granted <= 0) return 0;
  return static_cast<std::size_t>((granted + period - 1) / period);
}

}  // namespace

std::size_t usableCpuCount() {
  std::size_t cpus = std::thread::hardware_concurrency();
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = static_cast<std::size_t>(CPU_COUNT(&set));
  const std::size_t quota = cgroupCpus();
  if (quota > 0 && quota < cpus) cpus = quota;
#endif
  return cpus > 0 ? cpus : 1;
}

}  // namespace formtext
