// SPDX-License-Identifier: MIT
// aarch64: every processor has NEON, and its steps beside the words.
#include "digits/step_choice.h"

inline namespace clockdrift_digits {
namespace detail {

ProcessorFlags processorFlags() {
    return {};
}

// Runs shorter than one step of 16 columns would only pay for the set-up.
WideSteps stepsOf(StepKind kind) {
    return kind == StepKind::neon ? WideSteps{neonSteps, 16} : WideSteps{};
}

const StepKind chosenKind = StepKind::neon;
const WideSteps chosenSteps = stepsOf(chosenKind);

} // namespace detail
} // namespace clockdrift_digits
