// The one failure a step of the run raises on purpose: a number that does
// not read or is out of range, a size class without a table entry, a clock
// that cannot be read. The run reports it under the label of the step.
#ifndef FORMTEXT_TEXT_STEP_FAILURE_H_
#define FORMTEXT_TEXT_STEP_FAILURE_H_

#include "text/room.h"

#include <exception>

namespace formtext {

// Carries no allocated text, so it can be made and thrown whatever state
// memory is in.
class StepFailure : public std::exception {
 public:
  enum class Kind { kInvalid, kOutOfRange };
  explicit StepFailure(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  const char* what() const noexcept override {
    return kind_ == Kind::kInvalid ? "not a number" : "out of range";
  }

 private:
  Kind kind_;
};

}  // namespace formtext

#endif  // FORMTEXT_TEXT_STEP_FAILURE_H_
