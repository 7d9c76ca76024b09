// Pass one's reading of a long input, split over workers: each reads a
// range of its own where it lies, by 64-byte masks, and the ranges'
// findings are joined in order. It finds what the line reader's pass
// would: where the input ends, how long its longest line may be, and where
// the lines that pass one must read begin.
#ifndef FORMTEXT_EXCHANGE_INPUT_SCAN_H_
#define FORMTEXT_EXCHANGE_INPUT_SCAN_H_

#include "exchange/room.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/line_reader.h"
#include "exchange/workers.h"

namespace formtext {

struct InputScan {
  std::size_t size = 0;             // the bytes before the input's first 0x1A, or the limit
  std::size_t longest = 0;          // no line is longer, line end included; at least 64 where
                                    // two lines end in one 64-byte block
  std::vector<std::size_t> starts;  // where the lines that begin with `first` start
};

// Scans the input up to limit in `parts` ranges on pool. nullopt where one
// reader had better do it: the source cannot be read at an offset, it is
// shorter than limit (it changed), memory ran out, or more than a few
// hundred lines in a range begin with first. Throws InputLost.
std::optional<InputScan> scanInParts(ByteSource& source, std::size_t limit, char first,
                                     WorkerPool& pool, std::size_t parts);

// The line that starts at offset, by the line-end rules, the input ending
// at end; nullopt where keep(its first bytes, up to 4 KiB) is false.
// Throws InputLost.
template <typename Keep>
std::optional<std::string> lineAt(ByteSource& source, std::size_t offset, std::size_t end,
                                  Keep&& keep);

// -- what follows is the template's body --

namespace input_scan {
// One read of up to `most` bytes (4 KiB at most) from offset, appended to
// line up to the first LF or end; moves offset on, and returns true where
// the LF was found (its CR, if any, is kept in line).
bool readLine(ByteSource& source, std::size_t& offset, std::size_t end, std::string& line,
              std::size_t most);
}  // namespace input_scan

template <typename Keep>
std::optional<std::string> lineAt(ByteSource& source, std::size_t offset, std::size_t end,
                                  Keep&& keep) {
  constexpr std::size_t kHead = 4096;
  std::string line;
  bool whole = input_scan::readLine(source, offset, end, line, kHead);
  if (!keep(std::string_view(line))) return std::nullopt;
  while (!whole && offset < end) whole = input_scan::readLine(source, offset, end, line, kHead);
  if (whole && !line.empty() && line.back() == '\r') line.pop_back();  // CR LF
  return line;
}

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_INPUT_SCAN_H_
