// SPDX-License-Identifier: MIT
#pragma once

// The steps of a kind built on SIMDe's portable intrinsics, which any processor runs
// (tests/portable/CMakeLists.txt), where there is such a build; none for the word steps.

#include "digits/step_choice.h"

inline namespace clockdrift_digits {
namespace detail {

struct PortableSteps {
    WideSteps wide;
    const char* none; // why there is no such build, where there is none
};

PortableSteps portableSteps(StepKind kind);

// Each defined by its kind's own file, built on SIMDe under this name.
Run avx2StepsOnSimde(const char* a, const char* b, char* out, std::size_t n, unsigned c);
Run avx512StepsOnSimde(const char* a, const char* b, char* out, std::size_t n, unsigned c);
Run neonStepsOnSimde(const char* a, const char* b, char* out, std::size_t n, unsigned c);

} // namespace detail
} // namespace clockdrift_digits
