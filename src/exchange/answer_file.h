// The answer reaches r_temp.txt whole or not at all, through a temporary
// file beside it: the host never reads an earlier answer, nor half of one.
#ifndef FORMTEXT_EXCHANGE_ANSWER_FILE_H_
#define FORMTEXT_EXCHANGE_ANSWER_FILE_H_

#include "exchange/room.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace formtext {

// How long a file that another program holds (a virus scanner) is waited
// for, in all and in steps.
inline constexpr int kBusyWaitMs = 2000;
inline constexpr int kBusyStepMs = 50;

class AnswerFile {
 public:
  // Removes what killed runs left (temporary files whose runs are surely
  // over), makes a new temporary file beside path and removes the earlier
  // answer; where no temporary file can be had, the answer goes to path
  // itself, emptied first, never through a link. A signal that ends the
  // process removes the temporary file, or empties path (endQuietlyOnSignals).
  explicit AnswerFile(const char* path);
  AnswerFile(const AnswerFile&) = delete;
  AnswerFile& operator=(const AnswerFile&) = delete;
  // Removes the temporary file if it is still there.
  ~AnswerFile();

  // Where the answer goes; null when nothing can be written at all.
  std::FILE* file() const { return file_; }
  // True where the answer goes into path itself, not a temporary file.
  bool inPlace() const { return temporary_.empty(); }
  // Throws away what was written: the answer starts again, empty.
  void discard();
  // Puts the answer in place: by replacing path, waiting a little while
  // another program holds it; else by writing it into path; else by
  // removing path, so that no earlier answer stays. An answer whose write
  // failed (a full disk) is not put in place: the host finds none.
  void commit();

 private:
  bool writeInPlace();

  std::string path_;
  std::string temporary_;  // empty: the answer goes to path itself
  std::FILE* file_ = nullptr;
};

// Opens a regular file for reading as openRegularFile does, waiting a
// little while another program holds it; null when it cannot be opened.
std::FILE* openWhenFree(const char* path, FileIdentity& identity);

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_ANSWER_FILE_H_
