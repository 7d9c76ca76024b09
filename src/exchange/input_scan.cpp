#include "exchange/input_scan.h"

#include <bit>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "text/char_scan.h"

namespace formtext {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kChunk = 1 << 16;  // stays in the core's own cache, as it is read and scanned
// More lines of interest than this in a range: one reader reads them in
// order, and the offsets never grow with the file.
constexpr std::size_t kMostStarts = 256;

// What one worker finds in its range [from, to).
struct Range {
  std::size_t from = 0, to = 0;
  std::size_t eof = kNone;                      // the first 0x1A
  std::size_t firstLf = kNone, lastLf = kNone;  // line feeds
  std::size_t longest = 0;                      // of the lines that end in the range but its first
  std::vector<std::size_t> starts;
  bool tooMany = false;
  bool cut = false;  // the source ended before `to`
  std::exception_ptr failure;
};

// One 64-byte block at offset at: lines that begin with first, and line
// feeds. False where the range has too many such lines.
bool scanBlock(Range& range, std::size_t at, LineFeedsAnd m, bool& lineStart) {
  const std::uint64_t starts = (m.lineFeeds << 1) | std::uint64_t{lineStart};
  lineStart = (m.lineFeeds >> 63) != 0;
  for (std::uint64_t hits = starts & m.equal; hits != 0; hits &= hits - 1) {
    if (range.starts.size() == kMostStarts) return false;
    range.starts.push_back(at + lowestBit(hits));
  }
  if (m.lineFeeds == 0) return true;
  const std::size_t low = at + lowestBit(m.lineFeeds);
  if (range.lastLf == kNone) {
    range.firstLf = low;
  } else if (low - range.lastLf > range.longest) {
    range.longest = low - range.lastLf;
  }
  // Lines between two line feeds of one block are shorter than 64.
  if ((m.lineFeeds & (m.lineFeeds - 1)) != 0 && range.longest < 64) range.longest = 64;
  range.lastLf = at + 63 - static_cast<std::size_t>(std::countl_zero(m.lineFeeds));
  return true;
}

void scanRange(ByteSource& source, Range& range, char first, char* buffer) {
  bool lineStart = true;  // the byte at `at` begins a line
  if (range.from > 0) {
    char before = 0;
    if (source.readAt(range.from - 1, &before, 1).value_or(0) != 1) {
      range.cut = true;
      return;
    }
    lineStart = before == '\n';
  }
  for (std::size_t at = range.from; at < range.to;) {
    const std::size_t want = kChunk < range.to - at ? kChunk : range.to - at;
    const std::size_t got = source.readAt(at, buffer, want).value_or(0);
    range.cut = got < want;
    bool eof = false;
    const std::size_t valid = inputBytes(buffer, got, eof);
    if (eof) range.eof = at + valid;
    std::memset(buffer + valid, 0, 64);
    for (std::size_t q = 0; q < valid; q += 64) {
      LineFeedsAnd m = lineFeedsAnd(reinterpret_cast<const unsigned char*>(buffer) + q,
                                    static_cast<unsigned char>(first));
      if (valid - q < 64) {
        const std::uint64_t inside = bitsBelow(static_cast<unsigned>(valid - q));
        m.lineFeeds &= inside;
        m.equal &= inside;
      }
      if (!scanBlock(range, at + q, m, lineStart)) {
        range.tooMany = true;
        return;
      }
    }
    if (range.eof != kNone || range.cut) return;
    at += got;
  }
}

}  // namespace

std::optional<InputScan> scanInParts(ByteSource& source, std::size_t limit, char first,
                                     WorkerPool& pool, std::size_t parts) {
  char probe = 0;
  if (parts == 0 || !source.readAt(0, &probe, 0)) return std::nullopt;
  std::vector<Range> ranges;
  try {
    ranges.resize(parts);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  for (std::size_t k = 0; k < parts; ++k) {
    ranges[k].from = limit / parts * k;
    ranges[k].to = k + 1 == parts ? limit : limit / parts * (k + 1);
  }
  pool.run(parts, [&](std::size_t k) {
    try {
      const std::unique_ptr<char[]> buffer(new char[kChunk + 64]);
      scanRange(source, ranges[k], first, buffer.get());
    } catch (...) {
      ranges[k].failure = std::current_exception();
    }
  });
  InputScan scan;
  scan.size = limit;
  std::size_t lineStart = 0;  // of the line not yet ended
  for (const Range& range : ranges) {
    if (range.failure) {
      try {
        std::rethrow_exception(range.failure);
      } catch (const std::bad_alloc&) {
        return std::nullopt;
      }
    }
    if (range.tooMany || range.cut) return std::nullopt;
    try {
      scan.starts.insert(scan.starts.end(), range.starts.begin(), range.starts.end());
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
    if (range.firstLf != kNone) {
      const std::size_t length = range.firstLf + 1 - lineStart;
      if (length > scan.longest) scan.longest = length;
      if (range.longest > scan.longest) scan.longest = range.longest;
      lineStart = range.lastLf + 1;
    }
    if (range.eof != kNone) {
      scan.size = range.eof;
      break;
    }
  }
  if (scan.size - lineStart > scan.longest) scan.longest = scan.size - lineStart;  // no line end
  return scan;
}

namespace input_scan {

bool readLine(ByteSource& source, std::size_t& offset, std::size_t end, std::string& line,
              std::size_t most) {
  char block[4096];
  const std::size_t room = most < sizeof block ? most : sizeof block;
  const std::size_t want = room < end - offset ? room : end - offset;
  const std::size_t got = source.readAt(offset, block, want).value_or(0);
  if (const void* lf = std::memchr(block, '\n', got)) {
    line.append(block, static_cast<std::size_t>(static_cast<const char*>(lf) - block));
    offset = end;
    return true;
  }
  line.append(block, got);
  offset = got < want ? end : offset + got;  // a source cut short ends the line
  return false;
}

}  // namespace input_scan

}  // namespace formtext
