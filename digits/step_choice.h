// SPDX-License-Identifier: MIT
#pragma once

// Which kind of step Add's fast path takes: the widest this build has and the processor can
// run, chosen once at start-up. The build takes one file for the processor family
// (processor_x86_64.cpp, processor_aarch64.cpp or processor_other.cpp), which reads the
// processor and knows its kinds of step. Not installed.

#include "digits/add_paths.h"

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
// the 256-bit state saved; word steps need nothing. (The choice on x86-64.)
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

// Whether leaf 1 says the operating system turned xgetbv on: without it xgetbv faults.
bool xgetbvOn(unsigned leaf1Ecx);

ProcessorFlags decodeFlags(const CpuidWords& words);

// From the file for the processor family: this processor's flags (none but on x86-64), the
// steps of each kind this build has (none for words, and for the kinds of other processors),
// and the kind chosen at start-up with its steps. A caller of Add during another file's
// start-up, before the choice, gets the word steps.
ProcessorFlags processorFlags();
WideSteps stepsOf(StepKind kind);
extern const StepKind chosenKind;
extern const WideSteps chosenSteps;

} // namespace detail
} // namespace clockdrift_digits
