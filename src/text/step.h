// The steps of the rules, in the order in which a run meets them, and the
// step under way. What each is called, and why a run may end on it, is the
// exchange's to say (exchange/step_label.h).
#ifndef FORMTEXT_TEXT_STEP_H_
#define FORMTEXT_TEXT_STEP_H_

#include "text/room.h"

#include <cstdint>

namespace formtext {

// The steps, in the order in which a run meets them.
enum class Step : std::uint8_t {
  kNone,
  kClickRecord,
  kWidthRecord,
  kSpacingRecord,
  kClassRecord,
  kTextItemSearch,
  kBracketSearch,
  kGetDate,
  kGlyphSearch,
  kMetrics,
  kHeadX,
  kMarkerRemoval,
  kLayoutStart,
  kStoreLeftX,
  kWidthClassTest,
  kTwoByteStore,
  kOneByteStore,
  kOneByteCounted,
  kScanFromEnd,
  kCompareClick,
  kJoinCells,
};

// The step under way. Setting it is one store, so that it costs nothing on
// the path of a run that does not fail.
class StepLabel {
 public:
  void set(Step step) { step_ = step; }
  Step step() const { return step_; }

 private:
  Step step_ = Step::kNone;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_STEP_H_
