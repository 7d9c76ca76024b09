// The command formtext-explain carries out, once its arguments are read:
// the explanation of one run, the check of every form, or two files side
// by side.
#ifndef FORMTEXT_EXPLAIN_COMMAND_H_
#define FORMTEXT_EXPLAIN_COMMAND_H_

#include "explain/room.h"

#include <optional>
#include <string>
#include <utility>

#include "exchange/exchange_run.h"
#include "explain/messages.h"

namespace formtext {

struct ExplainCommand {
  std::string input = kInputFileName;
  std::optional<std::string> svg;
  std::optional<std::string> out;  // the explanation to a file, for Notepad
  // --compare BEFORE AFTER: both files, the changed lines marked (for
  // try-example.bat)
  std::optional<std::pair<std::string, std::string>> compare;
  bool all = false;
  bool detail = false;
  bool forms = false;
  // With forms: jwc_temp.txt answered as it is (r_temp.txt), for a check
  // that the drawing program starts as an external command.
  bool answerUnchanged = false;
  bool help = false;
  bool version = false;
  Language language = Language::kEnglish;
};

// The explanation of command.input, or with forms the check of its forms,
// to the console or to out, and the picture to svg; the exit status (0
// done; 1 problems found, or with forms a file it could not read or
// write: 2).
int runExplainCommand(const ExplainCommand& command);

// Both files numbered, in Japanese first and then English, the lines of
// after that differ from before marked with *; 1 where one cannot be read.
int compareFiles(const std::string& before, const std::string& after, const Messages& words);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_COMMAND_H_
