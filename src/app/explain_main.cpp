// formtext-explain: shows what formtext sees in an exchange file: the
// metrics it picks, the x of every character, the click and which glyph it
// hits, or why none. Writes no r_temp.txt.
//
// Usage: formtext-explain [FILE] [--svg SVG_FILE]
//   FILE defaults to jwc_temp.txt in the current directory.
#include <cstdio>
#include <string>
#include <string_view>

#include "exchange/exchange_run.h"
#include "explain/explain.h"
#include "explain/svg.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  using namespace formtext;
  const char* input = kInputFileName;
  const char* svgPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--svg" && i + 1 < argc) {
      svgPath = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::fputs("usage: formtext-explain [FILE] [--svg SVG_FILE]\n", stdout);
      return 0;
    } else {
      input = argv[i];
    }
  }
  useUtf8Console();
  std::string bytes;
  readInputFile(input, bytes);
  const Explanation explanation = explainRun(bytes, localClock());
  const std::string text = explanationText(explanation);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (svgPath != nullptr) {
    const std::string svg = explanationSvg(explanation);
    std::FILE* file = openShared(svgPath, "wb");
    if (file == nullptr) {
      std::fprintf(stderr, "formtext-explain: cannot write %s\n", svgPath);
      return 1;
    }
    std::fwrite(svg.data(), 1, svg.size(), file);
    std::fclose(file);
  }
  return 0;
}
