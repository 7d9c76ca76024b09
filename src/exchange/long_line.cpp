#include "exchange/long_line.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "text/char_scan.h"

namespace formtext {

namespace {

// Where a piece would begin after a run of lead bytes longer than this,
// the line is written by one worker: no piece pays more to know its carry.
constexpr std::size_t kLongestLeadRun = 4096;

}  // namespace

LongLineWriter::LongLineWriter(std::size_t workers, std::size_t piece)
    : workers_(workers), piece_(piece) {}

LongLineWriter::~LongLineWriter() = default;

// The carries of the line's pieces, the pool and the rooms, before a byte
// is written; false where any is not to be had.
bool LongLineWriter::prepare(std::string_view line) {
  const std::size_t count = (line.size() + piece_ - 1) / piece_;
  try {
    carries_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<bool> trail = isTrailAt(line, i * piece_, kLongestLeadRun);
      if (!trail) return false;
      carries_[i] = *trail;
    }
    if (!pool_) pool_ = std::make_unique<WorkerPool>(workers_);
    // Room for a piece and its dates; more than that is rare. Two rounds'
    // worth: one written while the other is made.
    shares_.resize(2 * workers_);
    for (Share& share : shares_) {
      if (!share.room) share.room = std::make_unique<BoundedSink>(piece_ + piece_ / 2 + 256);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool LongLineWriter::write(std::string_view line, std::size_t readable, std::string_view date,
                           bool form, const ClickHit& hit, OutputSink& out) {
  if (workers_ < 2 || line.size() < 2 * piece_ || !prepare(line)) return false;
  const std::size_t count = carries_.size();
  auto bounds = [&](std::size_t i) {
    return std::pair{i * piece_, std::min((i + 1) * piece_, line.size())};
  };
  auto rewrite = [&](std::size_t i, auto&& put) {
    const auto [begin, end] = bounds(i);
    return writeRewrittenPiece(line, readable, begin, end, carries_[i] != 0, date, form, hit, put,
                               put);
  };
  std::size_t written = 0;  // of the line, by the pieces so far
  // The pieces of a round, in order, after those before them.
  auto writeRound = [&](const Share* shares, std::size_t first, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t begin = bounds(first + k).first;
      // An edit of the piece before may reach into this one: the bytes it
      // covered begin this piece as they stand, and are not written again.
      std::size_t skip = written > begin ? written - begin : 0;
      if (!shares[k].full) {
        out.writeBlock(shares[k].bytes.substr(skip));
        written = shares[k].reached;
        continue;
      }
      written = rewrite(first + k, [&](std::string_view bytes) {
        const std::size_t dropped = std::min(skip, bytes.size());
        skip -= dropped;
        out.write(bytes.substr(dropped));
      });
    }
  };
  // Each round's pieces are rewritten while the calling thread writes the
  // round before; two sets of rooms take turns.
  const std::size_t rounds = (count + workers_ - 1) / workers_;
  std::size_t before = 0;  // pieces in the round before
  for (std::size_t r = 0; r <= rounds; ++r) {
    const std::size_t first = r * workers_;
    const std::size_t n = r < rounds ? std::min(workers_, count - first) : 0;
    Share* now = &shares_[(r % 2) * workers_];
    const Share* last = &shares_[((r + 1) % 2) * workers_];
    pool_->run(1 + n, [&](std::size_t k) {
      if (k == 0) {
        if (r > 0) writeRound(last, first - workers_, before);
        return;
      }
      Share& share = now[k - 1];
      share.room->clear();
      try {
        share.reached =
            rewrite(first + k - 1, [&share](std::string_view bytes) { share.room->write(bytes); });
        share.bytes = share.room->finish();
        share.full = false;
      } catch (const BoundedSink::Full&) {
        share.full = true;
      }
    });
    before = n;
  }
  return true;
}

}  // namespace formtext
