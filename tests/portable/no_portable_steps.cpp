// SPDX-License-Identifier: MIT
// Without SIMDe there is no portable build of any kind.
#include "portable_steps.h"

inline namespace clockdrift_digits {
namespace detail {

WideSteps portableSteps(StepKind) {
    return {};
}

} // namespace detail
} // namespace clockdrift_digits
