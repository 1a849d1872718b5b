// SPDX-License-Identifier: MIT
#pragma once

// The steps of a kind built on SIMDe's portable intrinsics, which any processor runs
// (tests/portable/CMakeLists.txt); none for the word steps, or without SIMDe.

#include "digits/step_choice.h"

inline namespace clockdrift_digits {
namespace detail {

WideSteps portableSteps(StepKind kind);

} // namespace detail
} // namespace clockdrift_digits
