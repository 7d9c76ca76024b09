#include "explain/command.h"

#include <cstdio>
#include <utility>

#include "exchange/exchange_run.h"
#include "exchange/header_records.h"
#include "exchange/line_reader.h"
#include "explain/encoding_check.h"
#include "explain/explain.h"
#include "explain/forms.h"
#include "explain/svg.h"
#include "platform/platform.h"
#include "text/text_bytes.h"

namespace formtext {

namespace {

void err(std::string_view text) { writeUtf8(stderr, text); }

// The lines of a file, without their line ends; nullopt where it cannot be
// read.
std::optional<std::vector<std::string>> linesOf(const std::string& path) {
  std::FILE* file = openUtf8(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, n);
  std::fclose(file);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

// True where path names the open file itself, by identity.
bool isSameFile(const std::string& path, std::FILE* open) {
  if (pathKind(path) != PathKind::kFile) return false;
  std::FILE* other = openUtf8(path, "rb");
  if (other == nullptr) return false;
  FileIdentity a, b;
  const bool same =
      identityOf(other, a) && identityOf(open, b) && a.device == b.device && a.index == b.index;
  std::fclose(other);
  return same;
}

// Why the picture may not be written to path: it is the input itself (the
// same file, by identity), or an existing file that is no SVG picture.
// Nothing where it is free, or an earlier picture.
std::optional<std::string> svgProblem(const std::string& path, std::FILE* input,
                                      const Messages& words) {
  if (pathKind(path) != PathKind::kFile) return std::nullopt;  // new, or cannot be written anyway
  std::FILE* existing = openUtf8(path, "rb");
  if (existing == nullptr) return std::nullopt;
  FileIdentity a, b;
  const bool same =
      identityOf(existing, a) && identityOf(input, b) && a.device == b.device && a.index == b.index;
  char head[512];
  const std::size_t n = std::fread(head, 1, sizeof head, existing);
  std::fclose(existing);
  if (same) return fill(words.svgOverInput, {path});
  std::string_view start(head, n);
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  while (!start.empty() && (start.front() == ' ' || start.front() == '\n' ||
                            start.front() == '\r' || start.front() == '\t'))
    start.remove_prefix(1);
  const bool svg = n == 0 || start.starts_with("<svg") ||
                   (start.starts_with("<?xml") && start.find("<svg") != std::string_view::npos);
  if (!svg) return fill(words.svgOverOther, {path});
  return std::nullopt;
}

// True where path names one of the drawing program's exchange files, in
// any case: the explanation must never take their place.
bool isExchangeFile(const std::string& path) {
  const std::string_view name = std::string_view(path).substr(path.find_last_of("/\\") + 1);
  return equalsIgnoringCase(name, kInputFileName) || equalsIgnoringCase(name, kOutputFileName);
}

// Why path cannot be read, or nothing when it can be opened: for a name
// without a folder, with the folder it was looked for in.
std::optional<std::string> readProblem(const std::string& path, const Messages& words) {
  switch (pathKind(path)) {
    case PathKind::kMissing: {
      const std::optional<std::string> here = currentFolder();
      if (here && path.find_first_of("/\\:") == std::string::npos)
        return fill(words.missingHere, {*here});
      return std::string(words.missing);
    }
    case PathKind::kFolder:
      return std::string(words.folder);
    case PathKind::kOther:
      return std::string(words.notAFile);
    default:
      return std::nullopt;
  }
}

// Writes UTF-8 text to the console, or to a file for Notepad (CR LF).
void writeText(std::FILE* text, std::string_view piece) {
  if (text == stdout) {
    writeUtf8(stdout, piece);
    return;
  }
  std::string lines;
  lines.reserve(piece.size() + piece.size() / 16);
  for (const char c : piece) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  std::fwrite(lines.data(), 1, lines.size(), text);
}

// Writes svg to path; why it could not, where it could not.
std::optional<std::string> writeSvg(const std::string& path, const std::string& svg,
                                    const Messages& words) {
  std::FILE* out = openUtf8(path, "wb");
  if (out == nullptr) return fill(words.cannotWriteBecause, {path, lastOpenError()});
  const bool written = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
  if (std::fclose(out) != 0 || !written) return fill(words.cannotWrite, {path});
  return std::nullopt;
}

// True where both paths name one file: the same name, in any case, or the
// same existing file by identity.
bool sameFile(const std::string& a, const std::string& b) {
  std::string lower(b);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (equalsIgnoringCase(a, lower)) return true;
  if (pathKind(a) != PathKind::kFile) return false;
  std::FILE* file = openUtf8(a, "rb");
  if (file == nullptr) return false;
  const bool same = isSameFile(b, file);
  std::fclose(file);
  return same;
}

// The whole of source, once, through check; its size.
std::size_t readThrough(ByteSource& source, EncodingCheck& check) {
  std::size_t size = 0;
  std::vector<char> block(1 << 16);
  for (std::size_t n; (n = source.read(block.data(), block.size())) > 0; size += n)
    check.take(std::string_view(block.data(), n));
  return size;
}

// --forms: 0 no problem, 1 problems found, 2 the file could not be read
// or the picture not written.
int checkTheForms(const ExplainCommand& command, std::FILE* file, std::FILE* text) {
  const Messages& words = messagesFor(command.language);
  FileSource source(file);
  // A file the drawing program did not write cannot be checked.
  EncodingCheck check;
  const std::size_t size = readThrough(source, check);
  if (std::ferror(file) != 0) {
    err(fill(words.cannotRead, {command.input, words.unreadable}) + "\n");
    return 2;
  }
  if (check.notTheHosts()) {
    writeText(text, encodingWarning(check, words) + "\n");
    return 2;
  }
  const Settings settings = readSettings();
  const FormsReport report = checkForms(source, size, localClock(), settings.dateStyle);
  writeText(text, formsText(report, command.language));
  if (command.svg) {
    Picture picture;
    picture.title = std::string(words.formsSvgTitle);
    picture.ownScales = true;
    std::size_t problem = 0;
    for (const FormItem& item : report.shown) {
      while (problem < report.problems.size() && report.problems[problem].line < item.line)
        ++problem;
      const bool troubled =
          problem < report.problems.size() && report.problems[problem].line == item.line;
      if (!item.form && !troubled) continue;
      if (picture.rows.size() == kPictureRows) {
        ++picture.formsLeftOut;
        continue;
      }
      PictureRow row;
      row.line = item.line;
      row.cells = item.cells;
      row.total = item.cellCount;
      row.problem = troubled;
      if (troubled && item.cells.empty()) {
        row.note = problemText(report.problems[problem], report.stop, command.language);
        row.note.erase(0, row.note.find(": ") + 2);
      }
      picture.rows.push_back(std::move(row));
    }
    if (const auto failed =
            writeSvg(*command.svg, explanationSvg(picture, command.language), words)) {
      err(*failed + "\n");
      return 2;
    }
    writeUtf8(stdout, fill(words.svgWritten, {*command.svg}) + "\n");
  }
  return report.problemCount == 0 ? 0 : 1;
}

// The drawing as its own answer, for a check that must leave it alone:
// every line as it is, "hq" answered with "hd", CR LF.
void answerUnchanged() {
  answerWith([](ByteSource& source, std::size_t size, OutputSink& out) {
    LineReader lines(source, size, std::size_t{1} << 16);
    lines.forEachLine([](std::string_view) { return LongLine::kInPieces; },
                      [&out](std::string_view line) { out.writeLine(answerQuery(line)); },
                      [&out](std::string_view piece, bool, bool last) {
                        out.write(piece);
                        if (last) out.writeLineEnd();
                      });
    if (lines.endedEarly()) throw InputLost();
    out.flush();
  });
}

// The settings files where formtext reads none: in the current folder,
// and in the folder of the file explained.
std::vector<std::string> settingsElsewhere(const std::string& input, const Settings& settings) {
  std::vector<std::string> found;
  const std::size_t slash = input.find_last_of("/\\");
  const std::optional<std::string> here = currentFolder();
  std::vector<std::string> places;
  if (here) {
    const char separator = here->find('\\') != std::string::npos ? '\\' : '/';
    places.push_back(here->ends_with(separator) ? *here : *here + separator);
  }
  if (slash != std::string::npos) places.push_back(input.substr(0, slash + 1));
  for (const std::string& place : places) {
    const std::string path = place + std::string(kSettingsFileName);
    if (pathKind(path) != PathKind::kFile || sameFile(path, settings.path)) continue;
    if (found.empty() || !sameFile(found.back(), path)) found.push_back(path);
  }
  return found;
}

}  // namespace

int compareFiles(const std::string& before, const std::string& after, const Messages& words) {
  for (const std::string& path : {before, after}) {
    if (const std::optional<std::string> problem = readProblem(path, words)) {
      err(fill(words.cannotRead, {path, *problem}) + "\n");
      return 2;
    }
  }
  const auto a = linesOf(before), b = linesOf(after);
  if (!a || !b) {
    // In the words the explanation gives for the same cause.
    const std::string& path = !a ? before : after;
    const std::optional<std::string> problem = readProblem(path, words);
    err(fill(words.cannotRead, {path, problem ? *problem : std::string(words.unreadable)}) + "\n");
    return 2;
  }
  auto show = [](const std::vector<std::string>& lines, const std::vector<std::string>* base) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool changed = base != nullptr && (i >= base->size() || (*base)[i] != lines[i]);
      std::string number = std::to_string(i + 1);
      if (number.size() < 2) number.insert(0, 1, ' ');
      text += (changed ? "*" : " ") + number + "  " + toUtf8(lines[i]) + "\n";
    }
    return text;
  };
  writeUtf8(stdout, "== " + before +
                        ": 作図ソフトが書いた内容 / what the drawing program wrote ==\n" +
                        show(*a, nullptr) + "\n== " + after +
                        ": formtext の処理結果（* は変わった行） / formtext's answer (* marks a "
                        "changed line) ==\n" +
                        show(*b, &*a));
  std::fflush(stdout);
  return 0;
}

int runExplainCommand(const ExplainCommand& command) {
  const Messages& words = messagesFor(command.language);
  // The drawing program waits for its answer: it comes first, whatever
  // the check finds.
  if (command.answerUnchanged) answerUnchanged();
  // 2 for every file that cannot be read or written, in every mode.
  auto cannotRead = [&](std::string_view reason) {
    err(fill(words.cannotRead, {command.input, reason}) + "\n");
    return 2;
  };
  if (auto problem = readProblem(command.input, words)) return cannotRead(*problem);
  std::FILE* file = openUtf8(command.input, "rb");
  if (file == nullptr) return cannotRead(lastOpenError());
  if (command.svg) {
    std::optional<std::string> refused = svgProblem(*command.svg, file, words);
    if (!refused && isExchangeFile(*command.svg))
      refused = fill(words.svgOverExchange, {*command.svg});
    if (!refused && command.out && sameFile(*command.out, *command.svg))
      refused = fill(words.sameOutputs, {*command.svg});
    if (refused) {
      std::fclose(file);
      err(*refused + "\n");
      return 2;
    }
  }
  std::FILE* text = stdout;
  if (command.out) {
    if (isSameFile(*command.out, file)) {
      std::fclose(file);
      err(fill(words.outOverInput, {*command.out}) + "\n");
      return 2;
    }
    if (isExchangeFile(*command.out)) {
      std::fclose(file);
      err(fill(words.outOverExchange, {*command.out}) + "\n");
      return 2;
    }
    text = openUtf8(*command.out, "wb");
    if (text == nullptr) {
      std::fclose(file);
      err(fill(words.cannotWriteBecause, {*command.out, lastOpenError()}) + "\n");
      return 2;
    }
    std::fwrite("\xEF\xBB\xBF", 1, 3, text);
  }
  // Both files closed, and where the explanation went said; a file that
  // could not be written ends with 2.
  auto finish = [&](int status) {
    std::fclose(file);
    if (text != stdout && std::fclose(text) != 0) {
      err(fill(words.cannotWrite, {*command.out}) + "\n");
      status = 2;
    } else if (text != stdout) {
      writeUtf8(stdout, fill(words.outWritten, {*command.out}) + "\n");
    }
    std::fflush(stdout);
    return status;
  };
  if (command.forms) {
    int status = 2;
    try {
      status = checkTheForms(command, file, text);
    } catch (const InputLost&) {
      status = cannotRead(words.unreadable);
    }
    return finish(status);
  }
  int status = 0;
  try {
    FileSource source(file);
    // The encoding first, so that its warning stands at the top.
    EncodingCheck check;
    const std::size_t size = readThrough(source, check);
    source.rewind();
    ExplainOptions options{command.language, command.all, command.detail, command.svg.has_value()};
    Explainer explainer(options, [text](std::string_view piece) { writeText(text, piece); });
    explainer.warn(check);
    const Settings settings = readSettings();
    explainer.settingsUsed(settings);
    for (const std::string& other : settingsElsewhere(command.input, settings))
      explainer.settingsElsewhere(other, settings);
    explainSource(source, size, localClock(), explainer, settings.dateStyle);
    if (command.svg) {
      if (const auto failed = writeSvg(
              *command.svg, explanationSvg(explainer.picture(), command.language), words)) {
        err(*failed + "\n");
        status = 2;
      } else {
        // Said on the console, also where the explanation went to a file.
        writeUtf8(stdout, fill(words.svgWritten, {*command.svg}) + "\n");
      }
    }
  } catch (const InputLost&) {
    status = cannotRead(words.unreadable);
  }
  return finish(status);
}

}  // namespace formtext
