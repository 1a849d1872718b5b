// SPDX-License-Identifier: MIT
#include "digits/step_kinds.h"

#include <algorithm>

inline namespace clockdrift_digits {
namespace detail {

// The chosen kind runs, and the word steps everywhere; the AVX2 steps also where the choice
// would take them if the processor had no AVX-512.
std::vector<StepKind> runnableKinds() {
    std::vector<StepKind> kinds{StepKind::words};
    ProcessorFlags without512 = processorFlags();
    without512.avx512f = false;
    for (StepKind kind : {StepKind::avx2, StepKind::avx512, StepKind::neon}) {
        const bool runs = kind == chosenKind ||
                          (kind == StepKind::avx2 && chooseSteps(without512) == StepKind::avx2);
        if (runs && stepsOf(kind).steps != nullptr) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

bool isRunnable(StepKind kind) {
    const std::vector<StepKind> kinds = runnableKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

const char* nameOf(StepKind kind) {
    switch (kind) {
    case StepKind::avx2:
        return "avx2";
    case StepKind::avx512:
        return "avx512";
    case StepKind::neon:
        return "neon";
    case StepKind::words:
        break;
    }
    return "words";
}

} // namespace detail
} // namespace clockdrift_digits
