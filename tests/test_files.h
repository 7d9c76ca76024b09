// Helpers of the black-box tests: code page 932 from readable UTF-8, files
// read and written as bytes, and running a command in a directory.
#ifndef FORMTEXT_TESTS_TEST_FILES_H_
#define FORMTEXT_TESTS_TEST_FILES_H_

#include <iconv.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace formtext_test {

namespace fs = std::filesystem;

// UTF-8 text as code page 932 bytes.
inline std::string sj(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string in(utf8), out(utf8.size() + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inleft = in.size(), outleft = out.size();
  size_t rc = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<size_t>(-1)) << utf8;
  out.resize(out.size() - outleft);
  return out;
}

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory under the system's temporary one, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "formtext-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The command named by the environment variable, or false when it is not
// set: CTest sets it to the program under test.
inline bool commandFromEnv(const char* variable, std::string& command) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return false;
  command = value;
  return true;
}

// Runs command in dir with stdout and stderr into console, or stderr into
// errors when given; gives the exit status (-1 when it did not exit).
//
// Under Wine (FORMTEXT_UNDER_WINE set) a start now and then fails before
// the program runs: about one start in a few thousand, wine cannot map the
// shared user data at its fixed address, which something else took by
// chance, and ends with 1 without a word (its "err:" line is off under
// WINEDEBUG=-all). Under load it may also end with 127 after the program
// has written all it had to say. Such a run is started once more, and
// that is said on stderr. The programs under test never end so: formtext
// always ends with 0, and formtext-explain ends with 0, 1 or 2 and says
// why it fails. So a run that ends with more than 2, or not with 0 and
// without a word, is Wine's; every other run, and every run of a Linux
// executable, counts as it ended. Each second start is also noted as a
// line in the file FORMTEXT_WINE_RESTARTS names, where it is set, so that
// the step that runs the cases can say how often Wine failed to start.
inline int runIn(const fs::path& dir, const std::string& command, const fs::path& console,
                 const fs::path& errors = {}) {
  std::string line = "cd '" + dir.string() + "' && " + command + " >'" + console.string() + "' " +
                     (errors.empty() ? std::string("2>&1") : "2>'" + errors.string() + "'");
  auto once = [&] {
    int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  auto silent = [&] {
    std::error_code ec;
    return fs::file_size(console, ec) == 0 && (errors.empty() || fs::file_size(errors, ec) == 0);
  };
  int status = once();
  if (std::getenv("FORMTEXT_UNDER_WINE") != nullptr && (status > 2 || (status != 0 && silent()))) {
    std::fprintf(stderr, "wine ended with %d%s; started once more: %s\n", status,
                 status > 2 ? "" : " without a word", command.c_str());
    if (const char* tally = std::getenv("FORMTEXT_WINE_RESTARTS")) {
      std::ofstream(tally, std::ios::app) << status << ' ' << command << '\n';
    }
    status = once();
  }
  return status;
}

// A copy of the executable that command starts ("wine X ..." or "X ...") in
// folder, with a settings file of these bytes beside it; the command that
// starts the copy.
inline std::string copyWithSettings(const std::string& command, const fs::path& folder,
                                    std::string_view settings) {
  const bool wine = command.rfind("wine ", 0) == 0;
  const std::string rest = wine ? command.substr(5) : command;
  const std::size_t blank = rest.find(' ');  // options given with the command follow it
  const fs::path executable = rest.substr(0, blank);
  const std::string options = blank == std::string::npos ? "" : rest.substr(blank);
  fs::create_directories(folder);
  const fs::path copy = folder / executable.filename();
  fs::copy_file(executable, copy, fs::copy_options::overwrite_existing);
  writeFile(folder / "formtext.ini", settings);
  return (wine ? "wine '" : "'") + copy.string() + "'" + options;
}

}  // namespace formtext_test

#endif  // FORMTEXT_TESTS_TEST_FILES_H_
