// The labels of the steps: the one report the tool ever makes.
//
// The run sets the step under way before each step that can fail
// (text/step.h); when a step fails, the driver writes its label's code
// page 932 bytes to the output. Everything known of a step stands once, in
// kSteps: its label, what it does, why a run may end on it, in English and
// Japanese.
#ifndef FORMTEXT_EXCHANGE_STEP_LABEL_H_
#define FORMTEXT_EXCHANGE_STEP_LABEL_H_

#include "exchange/room.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/step.h"

namespace formtext {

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

// The bytes the output carries when the run ends on the step under way.
inline std::string_view labelText(const StepLabel& label) { return stepInfo(label.step()).label; }

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_STEP_LABEL_H_
