#include "exchange/answer_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace formtext {

namespace {

// Runs attempt until it succeeds or, while the file is busy, kBusyWaitMs.
template <typename Attempt>
bool untilFree(Attempt&& attempt) {
  for (int waited = 0;; waited += kBusyStepMs) {
    bool busy = false;
    if (attempt(busy)) return true;
    if (!busy || waited >= kBusyWaitMs) return false;
    pauseFor(kBusyStepMs);
  }
}

// The whole of from in memory; false where it cannot be read or held.
bool readWhole(std::FILE* from, std::string& bytes) {
  char block[1 << 16];
  try {
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, from)) > 0;) bytes.append(block, n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return std::ferror(from) == 0;
}

// A leftover of another process id space (a container, another PC, another
// Wine prefix) goes once unwritten for kLeftoverAge, beyond any clock skew.
constexpr long long kLeftoverAge = 24LL * 60 * 60;

// What a temporary file's name tells of its run: path "." machine "-" pid
// "-" n ".tmp", machine being 8 hexadecimal digits (machineTag); or path
// "." pid "-" n ".tmp", which names no machine.
struct Owner {
  std::string_view machine;  // empty: none named
  unsigned long pid = 0;     // 0: not a temporary file of this tool
};

// The decimal number at the start of text, taken off it.
bool readNumber(std::string_view& text, unsigned long& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

Owner ownerOf(std::string_view name, std::string_view path) {
  Owner owner;
  if (!name.starts_with(path) || !name.ends_with(".tmp")) return {};
  name.remove_prefix(path.size());
  name.remove_suffix(4);
  if (!name.starts_with('.')) return {};
  name.remove_prefix(1);
  if (name.size() > 9 && name[8] == '-' &&
      std::count(name.begin(), name.end(), '-') == 2) {  // a machine's name
    owner.machine = name.substr(0, 8);
    name.remove_prefix(9);
  }
  unsigned long pid = 0, attempt = 0;
  if (!readNumber(name, pid) || !name.starts_with('-')) return {};
  name.remove_prefix(1);
  if (!readNumber(name, attempt) || !name.empty()) return {};
  owner.pid = pid;
  return owner;
}

// This machine's name in 8 hexadecimal digits (FNV-1a), for a file name.
std::string machineTag() {
  std::uint32_t hash = 2166136261u;
  for (const char c : machineName()) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
  return text;
}

// What runs that were killed (SIGKILL, a power cut) left: never the file
// of a run that still goes on, here or elsewhere.
void removeLeftovers(const std::string& path, std::string_view machine) {
  const unsigned long self = processId();
  for (const std::string& name : namesStartingWith(path + ".")) {
    const Owner owner = ownerOf(name, path);
    if (owner.pid == 0) continue;
    if (owner.machine == machine) {
      // This process has made no file yet: one that names its id is of an
      // earlier process that had it (Wine gives ids again at once).
      if (owner.pid == self || processIsGone(owner.pid)) removeFile(name.c_str());
      continue;
    }
    const std::optional<long long> age = secondsSinceWritten(name.c_str());
    if (age && *age >= kLeftoverAge) removeFile(name.c_str());
  }
}

// The temporary file of a run of this process, as ownerOf reads it back.
std::string temporaryName(const std::string& path, std::string_view machine, unsigned long pid,
                          int attempt) {
  return path + "." + std::string(machine) + "-" + std::to_string(pid) + "-" +
         std::to_string(attempt) + ".tmp";
}

}  // namespace

AnswerFile::AnswerFile(const char* path) : path_(path) {
  endQuietlyOnSignals();
  const std::string machine = machineTag();
  removeLeftovers(path_, machine);
  // No earlier answer survives the start of a run, for the host to take for
  // this one's; where it cannot go now (held), commit replaces it.
  removeFile(path_.c_str());
  for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    temporary_ = temporaryName(path_, machine, processId(), attempt);
    // Named for removal before it exists, so that no signal leaves it.
    removeOnSignal(temporary_.c_str());
    file_ = createNewFile(temporary_.c_str());
  }
  if (file_ != nullptr) return;
  // A folder where no new file can be made: write the answer in place,
  // which a signal empties.
  removeOnSignal("");
  temporary_.clear();
  untilFree([this](bool& busy) {
    file_ = openAnswerInPlace(path_.c_str(), &busy);
    return file_ != nullptr;
  });
  // What the sink hands on goes to the file at once, in as few writes as
  // the system takes.
  if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
  emptyOnSignal(file_);
}

AnswerFile::~AnswerFile() {
  emptyOnSignal(nullptr);
  if (file_ != nullptr) std::fclose(file_);
  if (!temporary_.empty()) removeFile(temporary_.c_str());
  removeOnSignal("");
}

void AnswerFile::discard() {
  if (file_ == nullptr) return;
  if (emptyFile(file_)) return;
  // Where even the empty answer cannot be made, no earlier one may stand.
  emptyOnSignal(nullptr);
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
  emptyOnSignal(nullptr);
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

// For an answer file that can be written but not replaced: the answer read
// back whole leaves in one write, which a kill finds not begun or done.
bool AnswerFile::writeInPlace() {
  std::FILE* from = openShared(temporary_.c_str(), "rb");
  if (from == nullptr) return false;
  std::string answer;
  const bool read = readWhole(from, answer);
  std::fclose(from);
  if (!read) return false;
  std::FILE* to = openAnswerInPlace(path_.c_str());
  if (to == nullptr) return false;
  std::setvbuf(to, nullptr, _IONBF, 0);
  emptyOnSignal(to);
  bool done = std::fwrite(answer.data(), 1, answer.size(), to) == answer.size();
  done = std::fflush(to) == 0 && std::ferror(to) == 0 && done;
  if (!done) emptyFile(to);
  emptyOnSignal(nullptr);
  return std::fclose(to) == 0 && done;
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
