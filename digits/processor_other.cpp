// SPDX-License-Identifier: MIT
// Every other processor: the word steps alone.
#include "digits/step_choice.h"

inline namespace clockdrift_digits {
namespace detail {

ProcessorFlags processorFlags() {
    return {};
}

WideSteps stepsOf(StepKind /*kind*/) {
    return {};
}

const StepKind chosenKind = StepKind::words;
const WideSteps chosenSteps = stepsOf(chosenKind);

} // namespace detail
} // namespace clockdrift_digits
