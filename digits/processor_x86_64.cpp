// SPDX-License-Identifier: MIT
// x86-64: the flags from cpuid and xgetbv, and the AVX2 and AVX-512 steps beside the words.
#include "digits/step_choice.h"

#include <cpuid.h>

inline namespace clockdrift_digits {
namespace detail {

ProcessorFlags processorFlags() {
    CpuidWords words;
    unsigned a = 0;
    unsigned b = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &words.leaf1Ecx, &d) == 0) {
        return {};
    }
    if (xgetbvOn(words.leaf1Ecx)) {
        unsigned high = 0;
        asm("xgetbv" : "=a"(words.xcr0), "=d"(high) : "c"(0));
    }
    if (__get_cpuid_count(7, 0, &a, &words.leaf7Ebx, &words.leaf7Ecx, &d) == 0) {
        words.leaf7Ebx = 0;
        words.leaf7Ecx = 0;
    }
    return decodeFlags(words);
}

// Runs shorter than one block of 32 columns would only pay for the set-up.
WideSteps stepsOf(StepKind kind) {
    switch (kind) {
    case StepKind::avx2:
        return {avx2Steps, 32};
    case StepKind::avx512:
        return {avx512Steps, 32};
    case StepKind::words:
    case StepKind::neon:
        break;
    }
    return {};
}

const StepKind chosenKind = chooseSteps(processorFlags());
const WideSteps chosenSteps = stepsOf(chosenKind);

} // namespace detail
} // namespace clockdrift_digits
