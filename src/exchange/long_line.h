// A long text item written on several workers. Its line is cut into
// pieces at 64-byte blocks, each rewritten by a worker into a room of its
// own, and the pieces go out in order, a round of them at a time, while the
// workers make the next round: memory holds two rounds, not the line's
// answer.
#ifndef FORMTEXT_EXCHANGE_LONG_LINE_H_
#define FORMTEXT_EXCHANGE_LONG_LINE_H_

#include "exchange/room.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "exchange/output_sink.h"
#include "exchange/workers.h"
#include "text/form_walk.h"

namespace formtext {

class LongLineWriter {
 public:
  // workers: how many write pieces at once; piece: their size in bytes, a
  // multiple of 64.
  LongLineWriter(std::size_t workers, std::size_t piece);
  LongLineWriter(const LongLineWriter&) = delete;
  LongLineWriter& operator=(const LongLineWriter&) = delete;
  ~LongLineWriter();

  // Writes line rewritten to out, as writeRewritten does with date, form
  // and hit; readable as for MarkScanner. False, with nothing written,
  // where it had better not: a line of fewer than two pieces, no memory,
  // or a run of lead bytes too long to know where a piece begins.
  bool write(std::string_view line, std::size_t readable, std::string_view date, bool form,
             const ClickHit& hit, OutputSink& out);

 private:
  // What a worker made of its piece of a round.
  struct Share {
    std::unique_ptr<BoundedSink> room;
    std::string_view bytes;
    std::size_t reached = 0;  // where its bytes end in the line
    bool full = false;        // too many dates for the room: written again, straight
  };
  bool prepare(std::string_view line);

  std::size_t workers_;
  std::size_t piece_;
  std::unique_ptr<WorkerPool> pool_;  // started at the first long line
  std::vector<Share> shares_;
  std::vector<char> carries_;  // of each piece's first byte: a trail byte
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_LONG_LINE_H_
