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
    if (!pool_) pool_ = std::make_unique<WorkerPool>(workers_ - 1);
    // Room for a piece and its dates; more than that is rare.
    shares_.resize(workers_);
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
  std::size_t written = 0;  // of the line, by the pieces so far
  for (std::size_t first = 0; first < count; first += workers_) {
    const std::size_t n = std::min(workers_, count - first);
    pool_->run(n, [&](std::size_t k) {
      Share& share = shares_[k];
      const auto [begin, end] = bounds(first + k);
      share.room->clear();
      auto put = [&share](std::string_view bytes) { share.room->write(bytes); };
      try {
        share.reached = writeRewrittenPiece(line, readable, begin, end, carries_[first + k] != 0,
                                            date, form, hit, put, put);
        share.bytes = share.room->finish();
        share.full = false;
      } catch (const BoundedSink::Full&) {
        share.full = true;
      }
    });
    for (std::size_t k = 0; k < n; ++k) {
      const Share& share = shares_[k];
      const auto [begin, end] = bounds(first + k);
      // An edit of the piece before may reach into this one: the bytes it
      // covered begin this piece as they stand, and are not written again.
      std::size_t skip = written > begin ? written - begin : 0;
      if (!share.full) {
        out.writeBlock(share.bytes.substr(skip));
        written = share.reached;
        continue;
      }
      auto put = [&](std::string_view bytes) {
        const std::size_t dropped = std::min(skip, bytes.size());
        skip -= dropped;
        out.write(bytes.substr(dropped));
      };
      written = writeRewrittenPiece(line, readable, begin, end, carries_[first + k] != 0, date,
                                    form, hit, put, put);
    }
  }
  return true;
}

}  // namespace formtext
