// The label of the step under way: the one report the tool ever makes.
//
// The run sets it before each step that can fail; when a step fails, the
// driver writes its code page 932 bytes to the output. Everything known of
// a step stands once, in kSteps: its label, what it does, why a run may
// end on it, in English and Japanese.
#ifndef FORMTEXT_EXCHANGE_STEP_LABEL_H_
#define FORMTEXT_EXCHANGE_STEP_LABEL_H_

#include "exchange/room.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formtext {

// The steps, in the order in which a run meets them; kSteps describes each.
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

struct StepInfo {
  Step step;
  std::string_view label;            // code page 932, as the output carries it
  bool reported;                     // false: no run of this build can end on it
  std::string_view doesEn, causeEn;  // UTF-8
  std::string_view doesJa, causeJa;  // UTF-8
};

inline constexpr std::size_t kStepCount = static_cast<std::size_t>(Step::kJoinCells) + 1;

extern const std::array<StepInfo, kStepCount> kSteps;

inline const StepInfo& stepInfo(Step step) { return kSteps[static_cast<std::size_t>(step)]; }

// The step under way. Setting it is one store, so that it costs nothing on
// the path of a run that does not fail.
class StepLabel {
 public:
  void set(Step step) { step_ = step; }
  Step step() const { return step_; }
  // The bytes the output carries when the run ends on this step.
  std::string_view text() const { return stepInfo(step_).label; }

 private:
  Step step_ = Step::kNone;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_STEP_LABEL_H_
