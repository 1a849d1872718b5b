// SPDX-License-Identifier: MIT
#pragma once

// A kind of step shows by its name in test names and messages, not as its bytes.

#include "digits/step_kinds.h"

#include <ostream>

inline namespace clockdrift_digits {
namespace detail {

inline void PrintTo(StepKind kind, std::ostream* os) {
    *os << nameOf(kind);
}

} // namespace detail
} // namespace clockdrift_digits
