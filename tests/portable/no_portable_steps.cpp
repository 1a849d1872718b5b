// SPDX-License-Identifier: MIT
// Without SIMDe there is no portable build of any kind.
#include "portable_steps.h"

inline namespace clockdrift_digits {
namespace detail {

PortableSteps portableSteps(StepKind) {
    return {{}, "there is no portable build without SIMDe (Debian: libsimde-dev)"};
}

} // namespace detail
} // namespace clockdrift_digits
