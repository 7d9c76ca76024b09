// The program's arguments, apart from platform.cpp: on Windows they need
// SHELL32.dll, which formtext itself, started for every click, should not
// load. Only formtext-explain links this file.
#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace formtext {

#ifdef _WIN32

namespace {

std::string narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();  // the terminating null
  return out;
}

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
  std::vector<std::string> out;
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) {
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
  }
  for (int i = 1; i < count; ++i) out.push_back(narrow(args[i]));
  LocalFree(args);
  return out;
}

#else

std::vector<std::string> utf8Arguments(int argc, char** argv) {
  std::vector<std::string> out;
  for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
  return out;
}

#endif

}  // namespace formtext
