// SPDX-License-Identifier: MIT
#pragma once

// Which kind of step Add's fast path takes: the widest this build has and the processor can
// run. Not installed.

#include <vector>

inline namespace clockdrift_digits {
namespace detail {

enum class StepKind { words, avx2, avx512, neon };

// What the processor says of itself that the choice depends on.
struct ProcessorFlags {
    bool avx2 = false;
    bool avx512f = false;
    bool avx512bw = false;
    bool avx512vbmi = false;
    bool osSavesYmm = false; // the operating system saves the SSE and 256-bit AVX state
    bool osSavesZmm = false; // and the opmask registers and the whole 512-bit registers
};

// AVX-512 steps need F, BW and VBMI and the 512-bit state saved; AVX2 steps need AVX2 and
// the 256-bit state saved; word steps need nothing. (On x86-64; aarch64 always has NEON.)
StepKind chooseSteps(const ProcessorFlags& flags);

// The words of cpuid and xgetbv that the flags are read from (x86-64): leaf 1's ecx, leaf 7's
// ebx and ecx (0 where there is no leaf 7), and XCR0 (read only where leaf 1 says the
// operating system turned xgetbv on).
struct CpuidWords {
    unsigned leaf1Ecx = 0;
    unsigned leaf7Ebx = 0;
    unsigned leaf7Ecx = 0;
    unsigned xcr0 = 0;
};

ProcessorFlags decodeFlags(const CpuidWords& words);

// This processor's flags, from cpuid and xgetbv; none but on x86-64.
ProcessorFlags processorFlags();

// Every kind this build has and this processor can run, word steps first.
std::vector<StepKind> runnableKinds();
bool isRunnable(StepKind kind);

const char* nameOf(StepKind kind);

// The kind addDigits takes: chosen at start-up, switched by the tests and the benchmark.
extern StepKind stepKind;

} // namespace detail
} // namespace clockdrift_digits
