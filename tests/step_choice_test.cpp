// SPDX-License-Identifier: MIT
// Which kind of step Add takes, from the processor's flags, here and on emulated processors.
#include "digits/digit_string.h"
#include "digits/step_choice.h"
#include "long_addition.h"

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
    EXPECT_EQ(clockdrift_digits::detail::stepKind, StepKind::neon);
#else
    EXPECT_EQ(clockdrift_digits::detail::stepKind, choiceByTheRuntime())
        << "chose " << clockdrift_digits::detail::nameOf(clockdrift_digits::detail::stepKind);
#endif
}

// A sum long enough for many steps of any kind, against long addition.
void addLong() {
    std::mt19937 gen(11);
    const std::string a = randomDigits(gen, 1000);
    const std::string b = randomDigits(gen, 999);
    carry = 0;
    EXPECT_EQ(Add(a, b), longAddition(a, b));
    carry = 0;
}

TEST(Processor, WordStepsNeedNothing) {
    const StepKind saved = clockdrift_digits::detail::stepKind;
    clockdrift_digits::detail::stepKind = StepKind::words;
    addLong();
    clockdrift_digits::detail::stepKind = saved;
}

#if defined(__x86_64__)
class Unrunnable : public testing::TestWithParam<StepKind> {};

// Where the processor lacks what a kind of step needs, choosing it anyway must really run its
// instructions (and so die of them).
TEST_P(Unrunnable, StepsRunWhenChosen) {
    if (clockdrift_digits::detail::isRunnable(GetParam())) {
        GTEST_SKIP() << "this processor runs " << clockdrift_digits::detail::nameOf(GetParam())
                     << " steps; an emulated one that cannot runs this";
    }
#if !defined(_WIN32) // no signals to die of on Windows
    EXPECT_EXIT(
        {
            clockdrift_digits::detail::stepKind = GetParam();
            addLong();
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
