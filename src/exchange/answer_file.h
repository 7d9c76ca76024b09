// The answer reaches r_temp.txt whole or not at all: it is written to a
// temporary file beside it and then put in its place, so that
// the host never reads an earlier run's answer, nor half of this one.
#ifndef FORMTEXT_EXCHANGE_ANSWER_FILE_H_
#define FORMTEXT_EXCHANGE_ANSWER_FILE_H_

#include "exchange/room.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace formtext {

// How long a file that another program holds for a moment (a virus
// scanner, an indexer) is waited for, in all, and in what steps.
inline constexpr int kBusyWaitMs = 2000;
inline constexpr int kBusyStepMs = 50;

// An earlier answer this large is removed beside the run, and an answer
// this large is put in place under a free name.
inline constexpr std::uintmax_t kClearBesideFrom = 1 << 20;

class AnswerFile {
 public:
  // Makes the temporary file beside path and starts removing a large
  // earlier answer, which the run replaces anyway: freeing a large file
  // costs as much as writing it, and so goes on beside the run. Where no
  // temporary file can be made, the answer is written to path itself.
  explicit AnswerFile(const char* path);
  AnswerFile(const AnswerFile&) = delete;
  AnswerFile& operator=(const AnswerFile&) = delete;
  // Removes the temporary file if it is still there.
  ~AnswerFile();

  // Where the answer goes; null when nothing can be written at all.
  std::FILE* file() const { return file_; }
  // Throws away what was written: the answer starts again, empty.
  void discard();
  // Puts the answer in place: by replacing path, waiting a little while
  // another program holds it; else by writing it into path; else by
  // removing path, so that no earlier answer stays.
  void commit();

 private:
  bool writeInPlace();
  void clearedEarlier();

  std::string path_;
  std::string temporary_;  // empty: the answer goes to path itself
  std::FILE* file_ = nullptr;
  std::optional<BackgroundRemoval> clearing_;  // the earlier answer; done before commit
};

// Opens a file for reading as openShared does, waiting a little while
// another program holds it; null when it cannot be opened.
std::FILE* openWhenFree(const char* path);

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_ANSWER_FILE_H_
