#include "exchange/answer_file.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace formtext {

namespace {

// Runs attempt until it succeeds, or, while it reports the file busy, for
// kBusyWaitMs at most.
template <typename Attempt>
bool untilFree(Attempt&& attempt) {
  for (int waited = 0;; waited += kBusyStepMs) {
    bool busy = false;
    if (attempt(busy)) return true;
    if (!busy || waited >= kBusyWaitMs) return false;
    pauseFor(kBusyStepMs);
  }
}

bool copyInto(std::FILE* from, std::FILE* to) {
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, from)) > 0;) {
    if (std::fwrite(block, 1, n, to) != n) return false;
  }
  return std::ferror(from) == 0;
}

// The process id of a temporary file's name, path "." pid "-" n ".tmp";
// 0 for any other name.
unsigned long ownerOf(std::string_view name, std::string_view path) {
  if (!name.starts_with(path) || !name.ends_with(".tmp")) return 0;
  name.remove_prefix(path.size());
  if (!name.starts_with('.')) return 0;
  name.remove_prefix(1);
  unsigned long pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end == name.data() || *end != '-') return 0;
  int attempt = 0;
  const auto [tail, ec2] = std::from_chars(end + 1, name.data() + name.size(), attempt);
  if (ec2 != std::errc() || tail == end + 1 || std::string_view(tail) != ".tmp") return 0;
  return pid;
}

// What runs that were killed (SIGKILL, a power cut) left: never the file
// of a run that still goes on.
void removeLeftovers(const std::string& path) {
  const unsigned long self = processId();
  for (const std::string& name : namesStartingWith(path + ".")) {
    const unsigned long pid = ownerOf(name, path);
    if (pid != 0 && pid != self && processIsGone(pid)) removeFile(name.c_str());
  }
}

// The temporary file of a run of this process: path, a dot, the process
// id, a dash, the attempt and ".tmp", as ownerOf reads it back.
std::string temporaryName(const std::string& path, unsigned long pid, int attempt) {
  return path + "." + std::to_string(pid) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace

AnswerFile::AnswerFile(const char* path) : path_(path) {
  endQuietlyOnSignals();
  removeLeftovers(path_);
  for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    temporary_ = temporaryName(path_, processId(), attempt);
    file_ = createNewFile(temporary_.c_str());
  }
  if (file_ != nullptr) {
    removeOnSignal(temporary_.c_str());
    // No earlier answer survives the start of a run: the host must never
    // take it for this one's. Where it cannot go now (held), commit
    // replaces it.
    removeFile(path_.c_str());
    return;
  }
  // A folder where no new file can be made: write the answer in place.
  temporary_.clear();
  untilFree([this](bool& busy) {
    file_ = openAnswerInPlace(path_.c_str(), &busy);
    return file_ != nullptr;
  });
}

AnswerFile::~AnswerFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temporary_.empty()) removeFile(temporary_.c_str());
  removeOnSignal("");
}

void AnswerFile::discard() {
  if (file_ == nullptr) return;
  if (emptyFile(file_)) return;
  // Where even the empty answer cannot be made, no earlier one may stand.
  std::fclose(file_);
  file_ = nullptr;
  if (temporary_.empty()) removeFile(path_.c_str());
}

void AnswerFile::commit() {
  if (file_ == nullptr) return;
  bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  // A half answer (a full disk, a file size limit) must not stand, nor an
  // earlier one: written in place, it is cut back to nothing.
  if (!written && temporary_.empty()) emptyFile(file_);
  written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  if (temporary_.empty()) return;
  if (!written) {
    removeFile(path_.c_str());
    return;  // the destructor removes the temporary file
  }
  if (untilFree(
          [this](bool& busy) { return replaceFile(temporary_.c_str(), path_.c_str(), busy); })) {
    temporary_.clear();
    return;
  }
  if (!writeInPlace()) removeFile(path_.c_str());
}

// For an answer file that can be written but not replaced.
bool AnswerFile::writeInPlace() {
  std::FILE* from = openShared(temporary_.c_str(), "rb");
  if (from == nullptr) return false;
  std::FILE* to = openAnswerInPlace(path_.c_str());
  bool done = false;
  if (to != nullptr) {
    done = copyInto(from, to);
    done = std::fflush(to) == 0 && std::ferror(to) == 0 && done;
    if (!done) emptyFile(to);
    done = std::fclose(to) == 0 && done;
  }
  std::fclose(from);
  return done;
}

std::FILE* openWhenFree(const char* path, FileIdentity& identity) {
  std::FILE* file = nullptr;
  untilFree([&](bool& busy) {
    file = openRegularFile(path, identity, &busy);
    return file != nullptr;
  });
  return file;
}

}  // namespace formtext
