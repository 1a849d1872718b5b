// SPDX-License-Identifier: MIT
// Which kind of step Add takes, from the processor's flags, here and on emulated processors.
#include "digits/digit_string.h"
#include "digits/step_choice.h"
#include "long_addition.h"
#include "step_kind_names.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using clockdrift_digits::detail::StepKind;

struct FlagsCase {
    const char* what;
    // avx2, avx512f, avx512bw, avx512vbmi, osSavesYmm, osSavesZmm
    clockdrift_digits::detail::ProcessorFlags flags;
    StepKind kind;
};

// The choice from the processor's flags, for processors this machine is not (qemu has no
// AVX-512 model): each extension the steps use, and the operating system's saving of the
// registers, must be there.
TEST(StepChoice, FromFlags) {
    const FlagsCase cases[] = {
        {"nothing", {false, false, false, false, false, false}, StepKind::words},
        {"AVX2, its state saved", {true, false, false, false, true, false}, StepKind::avx2},
        {"AVX2, its state not saved", {true, false, false, false, false, false}, StepKind::words},
        {"AVX-512 F, BW, VBMI, all saved", {true, true, true, true, true, true}, StepKind::avx512},
        {"AVX-512 without F", {true, false, true, true, true, true}, StepKind::avx2},
        {"AVX-512 without BW", {true, true, false, true, true, true}, StepKind::avx2},
        {"AVX-512 without VBMI", {true, true, true, false, true, true}, StepKind::avx2},
        {"AVX-512, its state not saved", {true, true, true, true, true, false}, StepKind::avx2},
        {"AVX-512, no state saved", {true, true, true, true, false, true}, StepKind::words},
        {"AVX-512 without AVX2", {false, true, true, true, true, true}, StepKind::avx512},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clockdrift_digits::detail::chooseSteps(c.flags), c.kind) << c.what;
    }
}

struct WordsCase {
    const char* what;
    clockdrift_digits::detail::CpuidWords words; // leaf 1 ecx, leaf 7 ebx and ecx, XCR0
    StepKind kind;
};

// The flags read from the raw words, as the processor and the operating system give them (the
// bits as Intel's manual numbers them, written out here by hand): OSXSAVE is ecx bit 27 of
// leaf 1; AVX2, AVX-512 F and BW are ebx bits 5, 16 and 30 of leaf 7, VBMI its ecx bit 1; XCR0
// bits 1-2 are the SSE and AVX state, 5-7 the AVX-512 state. Every other bit is set too where
// it can be, so that a wrong mask shows.
TEST(StepChoice, FromCpuidWords) {
    const WordsCase cases[] = {
        {"AVX-512 processor, all state saved",
         {0x08000000, 0x40010020, 0x00000002, 0xE7},
         StepKind::avx512},
        {"AVX-512 processor, every other bit set",
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
         StepKind::avx512},
        {"AVX-512 processor, the system saves no zmm state",
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x07},
         StepKind::avx2},
        {"AVX-512 processor, the system saves only part of the zmm state",
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x67},
         StepKind::avx2},
        {"AVX-512 processor, the system saves no ymm state",
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xE3},
         StepKind::words},
        {"AVX-512 processor, xgetbv not turned on",
         {0xF7FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
         StepKind::words},
        {"no AVX-512 F", {0xFFFFFFFF, 0xFFFEFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, StepKind::avx2},
        {"no AVX-512 BW", {0xFFFFFFFF, 0xBFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, StepKind::avx2},
        {"no AVX-512 VBMI", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF}, StepKind::avx2},
        {"AVX2 alone", {0x08000000, 0x00000020, 0x00000000, 0x07}, StepKind::avx2},
        {"neither AVX2 nor AVX-512",
         {0xFFFFFFFF, 0xBFFEFFDF, 0xFFFFFFFD, 0xFFFFFFFF},
         StepKind::words},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            clockdrift_digits::detail::chooseSteps(clockdrift_digits::detail::decodeFlags(c.words)),
            c.kind)
            << c.what;
    }
}

// What the compiler's run-time library says of this processor, which also asks the operating
// system: the flags read here must lead to the same choice.
[[maybe_unused]] StepKind choiceByTheRuntime() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi")) {
        return StepKind::avx512;
    }
    return __builtin_cpu_supports("avx2") ? StepKind::avx2 : StepKind::words;
#else
    return StepKind::words;
#endif
}

// These also run under emulated processors without AVX, with AVX but not AVX2, and with AVX2
// but not AVX-512 (see tests/CMakeLists.txt), so a wrong choice there dies of an illegal
// instruction. Every aarch64 processor has NEON.
TEST(Processor, ChoiceFollowsTheFlags) {
#if defined(__aarch64__)
    EXPECT_EQ(clockdrift_digits::detail::chosenKind, StepKind::neon);
#else
    EXPECT_EQ(clockdrift_digits::detail::chosenKind, choiceByTheRuntime());
#endif
    EXPECT_EQ(clockdrift_digits::detail::chosenSteps.steps,
              clockdrift_digits::detail::stepsOf(clockdrift_digits::detail::chosenKind).steps);
}

// A sum long enough for many steps of any kind, against long addition.
void addLong(const clockdrift_digits::detail::WideSteps& steps) {
    std::mt19937 gen(11);
    std::string a = randomDigits(gen, 1000);
    std::string b = randomDigits(gen, 999);
    const std::string expected = longAddition(a, b);
    carry = 0;
    EXPECT_EQ(clockdrift_digits::detail::addWith(steps, a, b), expected);
    carry = 0;
}

TEST(Processor, WordStepsNeedNothing) {
    addLong({});
}

TEST(Processor, AddTakesTheChosenSteps) {
    addLong(clockdrift_digits::detail::chosenSteps);
}

#if defined(__x86_64__)
class Unrunnable : public testing::TestWithParam<StepKind> {};

// Where the processor lacks what a kind of step needs, choosing it anyway must really run its
// instructions (and so die of them).
TEST_P(Unrunnable, StepsRunWhenChosen) {
#if defined(_WIN32)
    GTEST_SKIP() << "a program dies of no signal on Windows: the Linux build holds "
                 << clockdrift_digits::detail::nameOf(GetParam()) << " steps to this";
#else
    if (clockdrift_digits::detail::isRunnable(GetParam())) {
        GTEST_SKIP() << "this processor runs " << clockdrift_digits::detail::nameOf(GetParam())
                     << " steps; an emulated one that cannot runs this";
    }
    EXPECT_EXIT(
        {
            addLong(clockdrift_digits::detail::stepsOf(GetParam()));
            std::exit(0);
        },
        testing::KilledBySignal(SIGILL), "");
#endif
}

INSTANTIATE_TEST_SUITE_P(Processor, Unrunnable, testing::Values(StepKind::avx2, StepKind::avx512),
                         [](const auto& p) {
                             return std::string(clockdrift_digits::detail::nameOf(p.param));
                         });
#endif

} // namespace
