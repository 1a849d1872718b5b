// SPDX-License-Identifier: MIT
#pragma once

// The kinds of step by name, and which this build has and this processor runs: for the tests,
// the fuzz target and the benchmark, which run each kind in turn through addWith. A library of
// its own, not installed: a program that links the digit-string library gets none of it.

#include "digits/step_choice.h"

#include <vector>

inline namespace clockdrift_digits {
namespace detail {

// Every kind this build has and this processor can run, word steps first.
std::vector<StepKind> runnableKinds();
bool isRunnable(StepKind kind);

const char* nameOf(StepKind kind);

} // namespace detail
} // namespace clockdrift_digits
