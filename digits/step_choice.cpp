// SPDX-License-Identifier: MIT
#include "digits/step_choice.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace clockdrift_digits::detail {

StepKind chooseSteps(const ProcessorFlags& flags) {
    if (flags.avx512f && flags.avx512bw && flags.avx512vbmi && flags.osSavesYmm &&
        flags.osSavesZmm) {
        return StepKind::avx512;
    }
    if (flags.avx2 && flags.osSavesYmm) {
        return StepKind::avx2;
    }
    return StepKind::words;
}

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// Bits of XCR0, the state the operating system saves: SSE and AVX; the opmask registers, the
// upper halves of zmm0-15 and zmm16-31.
constexpr unsigned ymmState = 0x6;
constexpr unsigned zmmState = 0xE0;

} // namespace

ProcessorFlags processorFlags() {
    ProcessorFlags flags;
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    // xgetbv exists only where the operating system has turned it on.
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0) {
        return flags;
    }
    unsigned xcr0 = 0;
    unsigned high = 0;
    asm("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
    flags.osSavesYmm = (xcr0 & ymmState) == ymmState;
    flags.osSavesZmm = (xcr0 & zmmState) == zmmState;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) {
        flags.avx2 = (b & bit_AVX2) != 0;
        flags.avx512f = (b & bit_AVX512F) != 0;
        flags.avx512bw = (b & bit_AVX512BW) != 0;
        flags.avx512vbmi = (c & bit_AVX512VBMI) != 0;
    }
    return flags;
}

std::vector<StepKind> runnableKinds() {
    std::vector<StepKind> kinds{StepKind::words};
    const ProcessorFlags flags = processorFlags();
    ProcessorFlags without512 = flags;
    without512.avx512f = false;
    if (chooseSteps(without512) == StepKind::avx2) {
        kinds.push_back(StepKind::avx2);
    }
    if (chooseSteps(flags) == StepKind::avx512) {
        kinds.push_back(StepKind::avx512);
    }
    return kinds;
}

StepKind stepKind = chooseSteps(processorFlags());

#else

ProcessorFlags processorFlags() {
    return {};
}

#if defined(__aarch64__)
std::vector<StepKind> runnableKinds() {
    return {StepKind::words, StepKind::neon};
}

StepKind stepKind = StepKind::neon;
#else
std::vector<StepKind> runnableKinds() {
    return {StepKind::words};
}

StepKind stepKind = StepKind::words;
#endif

#endif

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

} // namespace clockdrift_digits::detail
