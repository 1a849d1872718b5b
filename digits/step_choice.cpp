// SPDX-License-Identifier: MIT
#include "digits/step_choice.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

inline namespace clockdrift_digits {
namespace detail {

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

namespace {

// The bits the choice reads, as Intel's manual numbers them.
namespace cpuid {
constexpr unsigned osxsave = 1U << 27;   // leaf 1, ecx: xgetbv is turned on
constexpr unsigned avx2 = 1U << 5;       // leaf 7, ebx
constexpr unsigned avx512f = 1U << 16;   // leaf 7, ebx
constexpr unsigned avx512bw = 1U << 30;  // leaf 7, ebx
constexpr unsigned avx512vbmi = 1U << 1; // leaf 7, ecx
// XCR0, the state the operating system saves: SSE and AVX; the opmask registers and the upper
// halves of zmm0-15 and zmm16-31.
constexpr unsigned ymmState = 0x6;
constexpr unsigned zmmState = 0xE0;
} // namespace cpuid

bool allOf(unsigned word, unsigned bits) {
    return (word & bits) == bits;
}

} // namespace

// Without xgetbv nothing says the registers are saved, and nothing is used.
ProcessorFlags decodeFlags(const CpuidWords& words) {
    ProcessorFlags flags;
    if (!allOf(words.leaf1Ecx, cpuid::osxsave)) {
        return flags;
    }
    flags.osSavesYmm = allOf(words.xcr0, cpuid::ymmState);
    flags.osSavesZmm = allOf(words.xcr0, cpuid::zmmState);
    flags.avx2 = allOf(words.leaf7Ebx, cpuid::avx2);
    flags.avx512f = allOf(words.leaf7Ebx, cpuid::avx512f);
    flags.avx512bw = allOf(words.leaf7Ebx, cpuid::avx512bw);
    flags.avx512vbmi = allOf(words.leaf7Ecx, cpuid::avx512vbmi);
    return flags;
}

#if defined(__x86_64__) && defined(__GNUC__)

ProcessorFlags processorFlags() {
    CpuidWords words;
    unsigned a = 0;
    unsigned b = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &words.leaf1Ecx, &d) == 0) {
        return {};
    }
    // xgetbv exists only where the operating system has turned it on.
    if (allOf(words.leaf1Ecx, cpuid::osxsave)) {
        unsigned high = 0;
        asm("xgetbv" : "=a"(words.xcr0), "=d"(high) : "c"(0));
    }
    if (__get_cpuid_count(7, 0, &a, &words.leaf7Ebx, &words.leaf7Ecx, &d) == 0) {
        words.leaf7Ebx = 0;
        words.leaf7Ecx = 0;
    }
    return decodeFlags(words);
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

} // namespace detail
} // namespace clockdrift_digits
