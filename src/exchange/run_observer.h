// Sees a run from the inside, for a tool that explains one; the tool itself
// runs without. The run hands over what it has anyway and keeps nothing
// for the observer.
#ifndef FORMTEXT_EXCHANGE_RUN_OBSERVER_H_
#define FORMTEXT_EXCHANGE_RUN_OBSERVER_H_

#include "exchange/room.h"

#include <cstddef>
#include <string_view>

#include "exchange/step_label.h"
#include "text/text_item.h"

namespace formtext {

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A header record that pass one is about to read, line number counted
  // from 1.
  virtual void headerLine(std::size_t /*number*/, std::string_view /*line*/) {}
  // Pass one ended, or failed at line stoppedAt (0: it read every line):
  // the header as far as it was gathered.
  virtual void headerRead(const ExchangeHeader& header, std::size_t stoppedAt) = 0;
  // A line of pass two (counted from 1), as read, with the reader's padding
  // after it, the state in force and what its rewrite found.
  virtual void lineDone(std::size_t number, PaddedView line, const TextState& state,
                        const ItemResult& result) = 0;
  // The run failed in pass 1 or 2 at line number, under the step.
  virtual void failed(int pass, std::size_t number, Step step) = 0;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_RUN_OBSERVER_H_
