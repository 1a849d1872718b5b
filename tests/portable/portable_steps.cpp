// SPDX-License-Identifier: MIT
// Every wide kind on SIMDe, as the files for their processors take them.
#include "portable_steps.h"

inline namespace clockdrift_digits {
namespace detail {

PortableSteps portableSteps(StepKind kind) {
    switch (kind) {
    case StepKind::avx2:
        return {{avx2StepsOnSimde, 32}, nullptr};
    case StepKind::avx512:
        return {{avx512StepsOnSimde, 32}, nullptr};
    case StepKind::neon:
        return {{neonStepsOnSimde, 16}, nullptr};
    case StepKind::words:
        break;
    }
    return {{}, "no wide steps"};
}

} // namespace detail
} // namespace clockdrift_digits
