// SPDX-License-Identifier: MIT
// The choice of steps from the processor's flags, and the flags from the raw words that the
// processor gives: plain functions, tested by table on every build.
#include "digits/step_choice.h"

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

bool xgetbvOn(unsigned leaf1Ecx) {
    return allOf(leaf1Ecx, cpuid::osxsave);
}

// Without xgetbv nothing says the registers are saved, and nothing is used.
ProcessorFlags decodeFlags(const CpuidWords& words) {
    ProcessorFlags flags;
    if (!xgetbvOn(words.leaf1Ecx)) {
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

} // namespace detail
} // namespace clockdrift_digits
