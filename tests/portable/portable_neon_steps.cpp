// SPDX-License-Identifier: MIT
// A processor that puts the most significant byte first: SIMDe's x86 intrinsics read a lane
// of one width as lanes of another in x86's order only where the processor's order is the same,
// so of the wide kinds only NEON's is built on SIMDe here.
#include "portable_steps.h"

inline namespace clockdrift_digits {
namespace detail {

PortableSteps portableSteps(StepKind kind) {
    if (kind == StepKind::neon) {
        return {{neonStepsOnSimde, 16}, nullptr};
    }
    return {{}, "SIMDe gives x86's intrinsics their byte order only on little-endian processors"};
}

} // namespace detail
} // namespace clockdrift_digits
