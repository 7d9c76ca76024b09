// The marks of a short line, of kBlocks blocks (one or two), as nearly all
// items are: what LineMarks holds for such a line (char_scan.h), worked out
// at once, kept whole and inline, so that the steps that read it go without
// LineMarks' loops and checks.
#ifndef FORMTEXT_TEXT_SHORT_LINE_MARKS_H_
#define FORMTEXT_TEXT_SHORT_LINE_MARKS_H_

#include "text/room.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/always_inline.h"
#include "text/block_step.h"
#include "text/char_scan.h"
#include "text/padded_view.h"

namespace formtext {

template <std::size_t kBlocks>
class ShortLineMarks {
 public:
  static_assert(kBlocks == 1 || kBlocks == 2, "built for lines of one or two blocks");
  static constexpr std::size_t kMostBytes = 64 * kBlocks;

  // Read in place, as MarkScanner reads; line holds more than
  // kMostBytes - 64 and at most kMostBytes bytes, so that it has kBlocks
  // blocks.
  FORMTEXT_ALWAYS_INLINE explicit ShortLineMarks(PaddedView line) : line_(line) {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    bool carry = false;
    for (std::size_t b = 0; b < kBlocks; ++b) {
      stepBlock(line, b * 64, false, carry, blocks_[b]);
      noteFirstMarks(p, blocks_[b], first_);
    }
  }

  PaddedView padded() const { return line_; }
  std::string_view line() const { return line_.text(); }
  const FirstMarks& first() const { return first_; }
  // The blocks, without their glyphs, as LineMarks keeps them.
  const BlockMarks* keptBlocks() const { return blocks_.data(); }
  static constexpr std::size_t keptCount() { return kBlocks; }
  // Block b with its glyphs and without the marks before from, as
  // LineMarks::visit hands it.
  FORMTEXT_ALWAYS_INLINE BlockMarks blockFrom(std::size_t b, std::size_t from) const {
    BlockMarks block = blocks_[b];
    markGlyphs(reinterpret_cast<const unsigned char*>(line_.data()) + block.base, block);
    if (block.base <= from) clearMarksBelow(block, static_cast<unsigned>(from - block.base));
    return block;
  }

 private:
  PaddedView line_;
  std::array<BlockMarks, kBlocks> blocks_;
  FirstMarks first_;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_SHORT_LINE_MARKS_H_
