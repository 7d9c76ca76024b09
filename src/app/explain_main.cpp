// formtext-explain: shows what formtext sees in an exchange file: the
// click, the metrics it picks, the x of every character and its click zone,
// and which glyph the click hits, or why none. Writes no r_temp.txt.
//
// Usage: formtext-explain [--forms] [--svg FILE] [--out FILE] [--all] [--detail]
//                         [--lang ja|en] [FILE]
// --forms checks every form of the file instead: the zones of its glyphs,
// and every problem, with an exit status that tells whether it found one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explain/command.h"
#include "explain/messages.h"
#include "platform/platform.h"

namespace {

using namespace formtext;

void err(std::string_view text) { writeUtf8(stderr, text); }

// The command line, or the one-line message of what is wrong with it.
std::optional<std::string> parse(const std::vector<std::string>& args, ExplainCommand& command) {
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The language first: the other messages are said in it.
    if (arg == "--lang") {
      if (i + 1 >= args.size()) return std::string("--lang");
      const std::string& value = args[++i];
      if (value != "ja" && value != "en") return std::string("!lang");
      command.language = value == "ja" ? Language::kJapanese : Language::kEnglish;
    }
  }
  const Messages& words = messagesFor(command.language);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--lang") {
      ++i;
    } else if (arg == "--svg") {
      if (i + 1 >= args.size()) return fill(words.missingValue, {arg});
      command.svg = args[++i];
    } else if (arg == "--compare") {
      if (i + 2 >= args.size()) return std::string(words.compareNeedsTwo);
      command.compare = std::make_pair(args[i + 1], args[i + 2]);
      i += 2;
    } else if (arg == "--out") {
      if (i + 1 >= args.size()) return fill(words.missingValue, {arg});
      command.out = args[++i];
    } else if (arg == "--all") {
      command.all = true;
    } else if (arg == "--forms") {
      command.forms = true;
    } else if (arg == "--answer-unchanged") {
      command.answerUnchanged = true;
    } else if (arg == "--detail") {
      command.detail = true;
    } else if (arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?" || arg == "/h") {
      command.help = true;
    } else if (arg == "--version" || arg == "-V" || arg == "/V" || arg == "/v") {
      command.version = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fill(words.unknownOption, {arg});
    } else if (haveFile) {
      return std::string(words.twoFiles);
    } else {
      command.input = arg;
      haveFile = true;
    }
  }
  // --compare shows two files and nothing else.
  if (command.compare &&
      (haveFile || command.svg || command.out || command.all || command.detail || command.forms))
    return std::string(words.compareAlone);
  // The drawing's own answer goes with the check of its forms, in its folder.
  if (command.answerUnchanged && (!command.forms || haveFile))
    return std::string(words.answerUnchangedAlone);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  ExplainCommand command;
  command.language = userLanguageIsJapanese() ? Language::kJapanese : Language::kEnglish;
  const std::optional<std::string> problem = parse(utf8Arguments(argc, argv), command);
  const Messages& words = messagesFor(command.language);
  if (problem) {
    std::string message = *problem == "--lang"  ? std::string(words.badLanguage)
                          : *problem == "!lang" ? std::string(words.badLanguage)
                                                : *problem;
    err(message + "\n" + std::string(words.usage));
    return 2;
  }
  if (command.help) {
    writeUtf8(stdout, words.usage);
    return 0;
  }
  if (command.compare) return compareFiles(command.compare->first, command.compare->second, words);
  if (command.version) {
    writeUtf8(stdout, "formtext-explain " FORMTEXT_VERSION "\n");
    return 0;
  }
  return runExplainCommand(command);
}
