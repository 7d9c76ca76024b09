// The input's lines, read by our own line-end rules through a window that
// is reused, so that memory does not grow with the file.
//
// A line ends at LF; a CR directly before that LF belongs to the line end,
// any other CR stays in the line. The input ends at its first 0x1A byte, at
// the end of the file, or after `limit` bytes, whichever comes first. A
// last line without a line end counts; nothing follows the final line end.
#ifndef FORMTEXT_EXCHANGE_LINE_READER_H_
#define FORMTEXT_EXCHANGE_LINE_READER_H_

#include "exchange/room.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "platform/platform.h"
#include "text/char_scan.h"

namespace formtext {

// How many of the n bytes read at bytes are input: those before the
// input's first 0x1A, where it ends (eof is then set), else all n.
std::size_t inputBytes(const char* bytes, std::size_t n, bool& eof);

// Where the input's bytes come from: the exchange file, or bytes in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into to; 0 at the end. Throws InputLost on a read error.
  virtual std::size_t read(char* to, std::size_t n) = 0;
  // Back to the first byte, for the second pass. Throws InputLost.
  virtual void rewind() = 0;
  // Up to n bytes from offset into to, fewer only at the end, on several
  // threads at once while read is not running, and rewind must come before
  // the next read; nullopt where the source cannot. Throws InputLost on a
  // read error.
  virtual std::optional<std::size_t> readAt(std::size_t /*offset*/, char* /*to*/,
                                            std::size_t /*n*/) {
    return std::nullopt;
  }
};

// The input could not be read to the end, or it changed between the passes:
// no answer can be made from it.
class InputLost : public std::runtime_error {
 public:
  InputLost() : std::runtime_error("the input could not be read") {}
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* to, std::size_t n) override;
  void rewind() override { at_ = 0; }
  std::optional<std::size_t> readAt(std::size_t offset, char* to, std::size_t n) override;

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Reads an open file (not closed here) without stdio's own buffer.
class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* file);
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;
  std::size_t read(char* to, std::size_t n) override;
  void rewind() override;
  std::optional<std::size_t> readAt(std::size_t offset, char* to, std::size_t n) override;

 private:
  std::FILE* file_;
  FileReads reads_;
};

// A reader's window: large, and filled as soon as it is made, so it comes
// from allocateBuffer.
struct FreeWindow {
  std::size_t size = 0;
  void operator()(char* bytes) const;
};
using WindowBytes = std::unique_ptr<char, FreeWindow>;
WindowBytes newWindow(std::size_t size);

// forEach without a blanks callback: empty lines go to each, one by one.
struct NoBlanks {};

class LineReader {
 public:
  // Every line handed out has this many readable bytes after it in the
  // window, so that blocks of 64 can be read where the line lies.
  static constexpr std::size_t kSlack = 64;

  // window: the bytes held at once; it grows only for a line that is kept
  // whole and does not fit.
  LineReader(ByteSource& source, std::size_t limit, std::size_t window);

  // Sets line to the next line and returns true, or returns false at the end.
  // A line longer than the window is given whole when keep(its first bytes)
  // is true; otherwise line holds only its first window's worth and the rest
  // is passed over. The view lives until the next call.
  template <typename Keep>
  bool next(std::string_view& line, Keep&& keep);
  bool next(std::string_view& line) {
    return next(line, [](std::string_view) { return true; });
  }

  // Hands every remaining line to each(line), by next's rules, with the
  // lines of a full window split in one sweep of line feed masks: the path
  // of files with many short lines. A block of 64 line feeds that starts a
  // line, 64 empty lines, goes to blanks(64) instead, where it is given.
  template <typename Keep, typename Each, typename Blanks>
  void forEach(Keep&& keep, Each&& each, Blanks&& blanks);
  template <typename Keep, typename Each>
  void forEach(Keep&& keep, Each&& each) {
    forEach(keep, each, NoBlanks{});
  }

  // Hands the remaining lines that begin with `first` to each(line), by
  // next's rules with keep, and tells others(n) of the n lines that do not,
  // in order: pass one, which reads only such lines. Blocks without such a
  // line go by masks alone, and so longestLine() may after this be rounded
  // up to 64.
  template <typename Keep, typename Each, typename Others>
  void forEachFirst(char first, Keep&& keep, Each&& each, Others&& others);

  // Where the input ended: the bytes before its 0x1A, its end or the limit.
  std::size_t inputSize() const { return consumed_ - (end_ - begin_); }
  // The longest line read so far, line end included.
  std::size_t longestLine() const { return longest_; }
  // True when the source ended before the limit.
  bool endedEarly() const { return endedEarly_; }

 private:
  // The lines of the window's whole blocks go to block(base, q, start,
  // longest), which returns where the next line starts; the rest are read
  // by next with keep, each to one.
  template <typename Keep, typename Block, typename One>
  void sweep(Keep&& keep, Block&& block, One&& one);
  // Moves what is left to the front and reads behind it; false when
  // nothing more came.
  bool fill();
  void grow();
  bool skipToLineEnd();
  // The first LF at or after from, by 64-byte masks kept from call to call
  // (lines are often much shorter than a block); end_ when there is none.
  std::size_t findLineFeed(std::size_t from) {
    while (from < end_) {
      if (!maskValid_ || from < maskAt_ || from - maskAt_ >= 64) loadMask(from);
      const std::uint64_t m = lineFeeds_ & ~bitsBelow(static_cast<unsigned>(from - maskAt_));
      if (m != 0) return maskAt_ + lowestBit(m);
      from = maskAt_ + 64;
    }
    return end_;
  }
  void loadMask(std::size_t at);
  // The kSlack bytes after the data are read with it, never used: they are
  // cleared, so that no read meets bytes never written. The window itself
  // is not cleared, as the reads fill it.
  void clearSlack() { std::memset(buffer_.get() + end_, 0, kSlack); }
  void note(std::size_t length) {
    if (length > longest_) longest_ = length;
  }

  ByteSource& source_;
  std::size_t limit_;
  WindowBytes buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0, end_ = 0;  // bytes held, not yet given out
  std::size_t searched_ = 0;         // [begin_, searched_) holds no LF
  std::size_t consumed_ = 0;         // bytes taken from the source
  std::size_t longest_ = 0;
  std::size_t skippedSoFar_ = 0;  // of a line being passed over
  bool ended_ = false;
  bool endedEarly_ = false;
  bool skipping_ = false;
  bool maskValid_ = false;
  std::size_t maskAt_ = 0;
  std::uint64_t lineFeeds_ = 0;
};

// The input in batches of whole lines, each read while the one before is
// worked on: two windows take turns. A batch is what the reads of up to
// `batch` bytes complete, line ends included (the input's last line may
// lack one), by LineReader's rules. Where the source reads at an offset,
// several threads may read one batch, each a slice of it.
class BatchReader {
 public:
  // longest: no line is longer, line end included, as pass one found.
  // readers: how many threads may read a batch at once, each at least
  // leastSlice bytes.
  BatchReader(ByteSource& source, std::size_t limit, std::size_t longest, std::size_t batch,
              std::size_t readers = 1, std::size_t leastSlice = std::size_t{256} << 10);

  // Sets out the reading of the batch after the one advance gave last, in
  // up to `most` slices (at most `readers`), and returns how many tasks it
  // takes: readAhead(k) for each k below that, on any threads, while the
  // caller works on the current batch. 0 where they were handed out
  // already, or the input has ended. Where the batch before ended inside a
  // long line, this one reads on to where that line may end.
  std::size_t aheadTasks(std::size_t most);
  std::size_t aheadTasks() { return aheadTasks(readers_); }
  // Task k of the reading set out. Throws nothing: what went wrong comes
  // out of the next advance.
  void readAhead(std::size_t k);
  // The batch read ahead (what no task read is read now), or empty at the
  // end; it lives until the next advance, and kSlack readable bytes follow
  // it. Throws InputLost where the input could not be read, or holds a line
  // longer than longest: it changed since pass one.
  std::string_view advance();

  // Where the input ended: the bytes before its 0x1A, its end or the limit.
  std::size_t inputSize() const { return consumed_; }
  // True when the source ended before the limit.
  bool endedEarly() const { return endedEarly_; }

 private:
  static constexpr std::size_t kMostReaders = 8;
  struct Window {
    WindowBytes bytes;      // room_ + kSlack
    std::size_t size = 0;   // bytes held
    std::size_t lines = 0;  // of them, whole lines
  };
  // One reading task's share of the batch: bytes from `at` of the input to
  // `to` in the window.
  struct Slice {
    std::size_t at = 0, length = 0;
    char* to = nullptr;
    std::size_t got = 0;  // input bytes read, before any 0x1A
    bool eof = false;     // a 0x1A ended them
    bool done = false;
    std::exception_ptr failure;
  };
  std::size_t take(char* to, std::size_t want);
  void finish(Window& into);

  ByteSource& source_;
  std::size_t limit_;
  std::size_t room_;
  std::size_t batch_;
  std::size_t readers_;
  std::size_t leastSlice_;
  bool atOffsets_;     // the source reads at an offset: every read is made so
  Window windows_[2];  // the first read goes to windows_[0]
  int current_ = 1;
  Slice slices_[kMostReaders];
  std::size_t sliceCount_ = 0;
  bool planned_ = false;
  std::size_t consumed_ = 0;
  bool ended_ = false;
  bool endedEarly_ = false;
};

// The lines that end in one 64-byte block, bit i of lf for base[q + i],
// the first from start: each to each(line), or, where the block is all line
// feeds and starts a line, 64 empty lines to blanks(64). Returns where the
// next line starts; longest rises to the longest line, line end included.
template <typename Each, typename Blanks>
std::size_t linesOfBlock(const char* base, std::size_t q, std::uint64_t lf, std::size_t start,
                         std::size_t& longest, Each& each, Blanks& blanks) {
  if constexpr (!std::is_same_v<std::remove_cvref_t<Blanks>, NoBlanks>) {
    if (lf == ~std::uint64_t{0} && start == q) {
      if (longest < 1) longest = 1;
      blanks(std::size_t{64});
      return q + 64;
    }
  }
  for (; lf != 0; lf &= lf - 1) {
    const std::size_t at = q + lowestBit(lf);
    std::size_t length = at - start;
    if (length + 1 > longest) longest = length + 1;
    if (length > 0 && base[at - 1] == '\r') --length;  // CR LF
    each(std::string_view(base + start, length));
    start = at + 1;
  }
  return start;
}

// Hands each line of lines (whole lines as nextLines gives them) to
// each(line), by the line-end rules, found by 64-byte masks read in place;
// a block of 64 line feeds that starts a line goes to blanks(64), where it
// is given, as in LineReader::forEach.
template <typename Each, typename Blanks>
void forEachLine(std::string_view lines, Each&& each, Blanks&& blanks) {
  const char* base = lines.data();
  const std::size_t n = lines.size();
  std::size_t start = 0, longest = 0;
  for (std::size_t q = 0; q < n; q += 64) {
    std::uint64_t lf = lineFeedMask(reinterpret_cast<const unsigned char*>(base) + q);
    if (n - q < 64) lf &= bitsBelow(static_cast<unsigned>(n - q));
    start = linesOfBlock(base, q, lf, start, longest, each, blanks);
  }
  if (start < n) each(std::string_view(base + start, n - start));  // no line end
}
template <typename Each>
void forEachLine(std::string_view lines, Each&& each) {
  forEachLine(lines, each, NoBlanks{});
}

// The lines that end in the first 64-byte blocks of lines, up to `bytes`.
std::size_t countLineEnds(std::string_view lines, std::size_t bytes);

template <typename Keep>
bool LineReader::next(std::string_view& line, Keep&& keep) {
  if (skipping_ && !skipToLineEnd()) return false;
  for (;;) {
    const char* base = buffer_.get();
    const std::size_t at = findLineFeed(searched_);
    if (at < end_) {
      std::size_t length = at - begin_;
      note(length + 1);
      if (length > 0 && base[at - 1] == '\r') --length;  // CR LF
      line = std::string_view(base + begin_, length);
      begin_ = searched_ = at + 1;
      return true;
    }
    searched_ = end_;
    if (!ended_ && begin_ == 0 && end_ == capacity_) {
      // The window holds one unfinished line.
      if (keep(std::string_view(buffer_.get(), end_))) {
        grow();
        continue;
      }
      line = std::string_view(buffer_.get(), end_);
      skippedSoFar_ = end_;
      begin_ = searched_ = end_;
      skipping_ = true;
      return true;
    }
    if (ended_ || !fill()) {
      ended_ = true;
      if (begin_ == end_) return false;
      note(end_ - begin_);
      line = std::string_view(buffer_.get() + begin_, end_ - begin_);
      begin_ = searched_ = end_;
      return true;
    }
  }
}

template <typename Keep, typename Block, typename One>
void LineReader::sweep(Keep&& keep, Block&& block, One&& one) {
  for (;;) {
    if (!skipping_) {
      // The complete lines of whole blocks of the window, in one sweep.
      const char* base = buffer_.get();
      std::size_t start = begin_, q = searched_ > begin_ ? searched_ : begin_;
      std::size_t longest = longest_;
      for (; q + 64 <= end_; q += 64) start = block(base, q, start, longest);
      longest_ = longest;
      begin_ = start;
      searched_ = q;
      maskValid_ = false;
    }
    std::string_view line;
    if (!next(line, keep)) return;
    one(line);
  }
}

template <typename Keep, typename Each, typename Blanks>
void LineReader::forEach(Keep&& keep, Each&& each, Blanks&& blanks) {
  sweep(
      keep,
      [&](const char* base, std::size_t q, std::size_t start, std::size_t& longest) {
        const std::uint64_t lf = lineFeedMask(reinterpret_cast<const unsigned char*>(base) + q);
        return linesOfBlock(base, q, lf, start, longest, each, blanks);
      },
      each);
}

template <typename Keep, typename Each, typename Others>
void LineReader::forEachFirst(char first, Keep&& keep, Each&& each, Others&& others) {
  auto one = [&](std::string_view line) {
    if (!line.empty() && line[0] == first) {
      each(line);
    } else {
      others(std::size_t{1});
    }
  };
  NoBlanks blanks;
  auto block = [&](const char* base, std::size_t q, std::size_t start,
                   std::size_t& longest) -> std::size_t {
    const LineFeedsAnd m = lineFeedsAnd(reinterpret_cast<const unsigned char*>(base) + q,
                                        static_cast<unsigned char>(first));
    if (m.lineFeeds == ~std::uint64_t{0} && start == q) {  // 64 empty lines
      if (longest < 1) longest = 1;
      others(std::size_t{64});
      return q + 64;
    }
    const std::uint64_t starts = (m.lineFeeds << 1) | std::uint64_t{start == q};
    const bool openFirst = start < q && base[start] == first;
    if ((starts & m.equal) != 0 || (openFirst && m.lineFeeds != 0))
      return linesOfBlock(base, q, m.lineFeeds, start, longest, one, blanks);
    if (m.lineFeeds == 0) return start;
    // The line open before ends here; the others lie in the block.
    const std::size_t length = q + lowestBit(m.lineFeeds) + 1 - start;
    if (length > longest) longest = length;
    if ((m.lineFeeds & (m.lineFeeds - 1)) != 0 && longest < 64) longest = 64;
    others(static_cast<std::size_t>(countBits(m.lineFeeds)));
    return q + 64 - static_cast<std::size_t>(std::countl_zero(m.lineFeeds));
  };
  sweep(keep, block, one);
}

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LINE_READER_H_
