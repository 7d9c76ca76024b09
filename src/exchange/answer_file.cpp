#include "exchange/answer_file.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "platform/platform.h"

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

}  // namespace

AnswerFile::AnswerFile(const char* path) : path_(path) {
  for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    temporary_ = path_ + "." + std::to_string(processId()) + "-" + std::to_string(attempt) + ".tmp";
    file_ = createNewFile(temporary_.c_str());
  }
  if (file_ != nullptr) {
    // A small answer goes faster than a thread starts.
    std::error_code error;
    const std::uintmax_t earlier = std::filesystem::file_size(path_, error);
    if (error || earlier < kClearBesideFrom) return;
    try {
      clearing_.emplace(path_);
    } catch (const std::bad_alloc&) {
      // No memory for the name: commit replaces it in turn.
    }
    return;
  }
  // A folder where no new file can be made: write the answer in place.
  temporary_.clear();
  untilFree([this](bool& busy) {
    file_ = openShared(path_.c_str(), "wb", &busy);
    return file_ != nullptr;
  });
}

AnswerFile::~AnswerFile() {
  clearedEarlier();
  if (file_ != nullptr) std::fclose(file_);
  if (!temporary_.empty()) removeFile(temporary_.c_str());
}

void AnswerFile::discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = openShared(temporary_.empty() ? path_.c_str() : temporary_.c_str(), "wb");
  // Where even the empty answer cannot be made, no earlier one may stand.
  if (file_ == nullptr) removeFile(path_.c_str());
}

// Waits for the earlier answer's removal, which must not meet this one.
void AnswerFile::clearedEarlier() {
  clearing_.reset();
}

void AnswerFile::commit() {
  clearedEarlier();
  if (file_ == nullptr) return;
  const long size = std::ftell(file_);
  const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (temporary_.empty()) return;
  if (!written || !closed) {
    // A half answer (a full disk) must not stand, nor an earlier one.
    removeFile(path_.c_str());
    return;
  }
  // A large answer goes to a free name: a rename over a file makes ext4
  // write the new one out before it returns (its guard against empty files
  // after a crash), which costs more than the rest of a large run. Nothing
  // reads the name while the tool runs.
  if (size < 0 || static_cast<std::uintmax_t>(size) >= kClearBesideFrom) removeFile(path_.c_str());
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
  std::FILE* to = openShared(path_.c_str(), "wb");
  bool done = false;
  if (to != nullptr) {
    done = copyInto(from, to);
    done = std::fclose(to) == 0 && done;
  }
  std::fclose(from);
  return done;
}

std::FILE* openWhenFree(const char* path) {
  std::FILE* file = nullptr;
  untilFree([&](bool& busy) {
    file = openShared(path, "rb", &busy);
    return file != nullptr;
  });
  return file;
}

}  // namespace formtext
