// SPDX-License-Identifier: MIT
// Add's fast path: every kind of step held to the column rule, and the choice among them.
#include "digits/add_paths.h"
#include "digits/digit_string.h"
#include "digits/step_choice.h"
#include "long_addition.h"
#include "portable_steps.h"
#include "step_kind_names.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Operands of every kind the two paths must agree on, biased towards what breaks word-wise
// addition: lengths around multiples of eight, long runs of nines, a stray non-digit.
std::string randomOperand(std::mt19937& gen) {
    std::uniform_int_distribution<std::size_t> length(0, gen() % 8 == 0 ? 700 : 40);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s = randomDigits(gen, length(gen));
    switch (kind(gen)) {
    case 0:
        break;
    case 1:
        for (auto& ch : s) {
            ch = byte(gen) < 200 ? '9' : ch;
        }
        break;
    case 2:
        for (auto& ch : s) {
            ch = static_cast<char>(byte(gen));
        }
        break;
    default:
        if (!s.empty()) {
            s[std::uniform_int_distribution<std::size_t>(0, s.size() - 1)(gen)] =
                static_cast<char>(byte(gen));
        }
    }
    return s;
}

int randomCarry(std::mt19937& gen) {
    const int odd[] = {-1, 2, 9, 10, INT_MAX, INT_MIN, INT_MAX - 3, INT_MIN + 5};
    std::uniform_int_distribution<int> pick(0, 11);
    const int k = pick(gen);
    return k < 2 ? k : k < 10 ? odd[k - 2] : static_cast<int>(gen());
}

using clockdrift_digits::detail::StepKind;
using clockdrift_digits::detail::WideSteps;

// A kind of step under test: its own build where this processor runs it, and otherwise, or
// with onSimde, its build on SIMDe's portable intrinsics, which every processor runs.
struct KindUnderTest {
    StepKind kind;
    bool onSimde;
};

void PrintTo(const KindUnderTest& k, std::ostream* os) {
    *os << clockdrift_digits::detail::nameOf(k.kind) << (k.onSimde ? " on SIMDe" : "");
}

std::string kindName(const testing::TestParamInfo<KindUnderTest>& p) {
    return std::string(clockdrift_digits::detail::nameOf(p.param.kind)) +
           (p.param.onSimde ? "_on_simde" : "");
}

// The wide steps of the kind (none for the word steps, or where there is no build of it).
WideSteps stepsUnderTest(const KindUnderTest& k) {
    if (!k.onSimde && clockdrift_digits::detail::isRunnable(k.kind)) {
        return clockdrift_digits::detail::stepsOf(k.kind);
    }
    return clockdrift_digits::detail::portableSteps(k.kind).wide;
}

// Every kind of step there is, on every processor; one that has no build to run here is
// skipped, and says why.
class EachKind : public testing::TestWithParam<KindUnderTest> {
  protected:
    void SetUp() override {
        const KindUnderTest& k = GetParam();
        if ((k.onSimde || k.kind != StepKind::words) && stepsUnderTest(k).steps == nullptr) {
            GTEST_SKIP() << clockdrift_digits::detail::nameOf(k.kind) << " steps: "
                         << (k.onSimde ? "" : "this processor does not run them, and ")
                         << clockdrift_digits::detail::portableSteps(k.kind).none;
        }
    }
};

const auto allKinds =
    testing::Values(KindUnderTest{StepKind::words, false}, KindUnderTest{StepKind::avx2, false},
                    KindUnderTest{StepKind::avx512, false}, KindUnderTest{StepKind::neon, false},
                    KindUnderTest{StepKind::avx2, true}, KindUnderTest{StepKind::avx512, true},
                    KindUnderTest{StepKind::neon, true});

// Add takes a fast path for digits with a carry of 0 or 1 and the column rule otherwise; both
// must give the same sum and leave the same carry, whichever kind of step the fast path takes.
using FastPath = EachKind;

INSTANTIATE_TEST_SUITE_P(Steps, FastPath, allKinds, kindName);

TEST_P(FastPath, AgreesWithColumnRule) {
    std::mt19937 gen(7);
    for (int i = 0; i < 200000; ++i) {
        const std::string a = randomOperand(gen);
        const std::string b = randomOperand(gen);
        const int carryIn = randomCarry(gen);
        flag = (gen() & 1) != 0;
        carry = carryIn;
        const std::string expected = clockdrift_digits::detail::addGeneral(a, b);
        const int expectedCarry = carry;
        carry = carryIn;
        std::string first = a;
        std::string second = b;
        ASSERT_EQ(clockdrift_digits::detail::addWith(stepsUnderTest(GetParam()), first, second),
                  expected)
            << testing::PrintToString(a) << " + " << testing::PrintToString(b) << " carry "
            << carryIn << " flag " << flag;
        ASSERT_EQ(carry, expectedCarry);
    }
    flag = true;
    carry = 0;
}

struct StepsOfKind {
    const char* name;
    clockdrift_digits::detail::Steps steps;
    std::size_t whole; // the columns short of a multiple of this are left undone (1: none are)
    std::size_t reach; // a step stops short of a stray byte by fewer columns than this
};

// The step function of a kind, and what it takes: a property of the kind, whichever processor
// runs it, and whichever build.
StepsOfKind stepsOfKind(const KindUnderTest& k) {
    const clockdrift_digits::detail::Steps wide = stepsUnderTest(k).steps;
    switch (k.kind) {
    case StepKind::avx2:
        return {"avx2", wide, 32, 32}; // 64 a step, then 32
    case StepKind::avx512:
        return {"avx512", wide, 1, 64}; // 256, then 64, then the rest
    case StepKind::neon:
        return {"neon", wide, 16, 16};
    case StepKind::words:
        break;
    }
    return {"words", clockdrift_digits::detail::wordSteps, 1, 8};
}

enum class Where { first, second, alone };

// Runs steps on n columns, a '9' in each of the first operand's and a '0' in each of the
// second's, but stray at place `at` of the operand `where` says (alone: no second operand).
// Checks what any kind of step must do: stop short of the stray byte's column, by less than
// one of its steps, having written exactly the columns it reports.
void expectStop(const StepsOfKind& kind, std::size_t n, std::size_t at, char stray, Where where) {
    const auto& [name, steps, whole, reach] = kind;
    std::string a(n, '9');
    std::string b(n, '0');
    (where == Where::second ? b : a)[at] = stray;
    std::string out(n, '?');
    const clockdrift_digits::detail::Run run =
        steps(a.data(), where == Where::alone ? nullptr : b.data(), out.data(), n, 1);
    const std::size_t right = n - 1 - at; // columns right of the stray byte
    EXPECT_LE(run.done, right) << name << ": took byte " << static_cast<int>(stray) << " at " << at
                               << " of " << n << ", operand " << static_cast<int>(where);
    EXPECT_LT(right - std::min(run.done, right), reach) << name << ": stopped too early";
    EXPECT_EQ(std::min(out.find_first_not_of('?'), n), n - run.done)
        << name << ": wrote other columns";
}

// Every length through several vector, word and tail steps, every digit everywhere, and a
// stray byte at every place of either operand.
using Steps = EachKind;

INSTANTIATE_TEST_SUITE_P(Kinds, Steps, allKinds, kindName);

TEST_P(Steps, CheckEveryByteAsTheyAdd) {
    const char strays[] = {'/', ':', '\0', ' ', 'a', '\x80', '\xb0', '\xff'};
    const StepsOfKind kind = stepsOfKind(GetParam());
    for (std::size_t n = 0; n <= 300; ++n) {
        const std::size_t whole = n - n % kind.whole;
        for (char d = '0'; d <= '9'; ++d) {
            const std::string a(n, d);
            std::string out(n, '?');
            const clockdrift_digits::detail::Run run =
                kind.steps(a.data(), a.data(), out.data(), n, 0);
            ASSERT_EQ(run.done, whole) << kind.name << ": " << n << " of " << d;
            ASSERT_EQ(std::min(out.find_first_not_of('?'), n), n - whole)
                << kind.name << ": " << n << " of " << d;
        }
        for (std::size_t at = n - whole; at < n; ++at) { // a stray byte in a column taken
            for (Where where : {Where::first, Where::second, Where::alone}) {
                expectStop(kind, n, at, strays[(n + at) % sizeof strays], where);
            }
        }
    }
}

// Every byte value: a digit is taken, with a second operand and alone; any other stops the
// steps, at the ends and middles of words and of each width of vector.
TEST_P(Steps, KnowEveryByteValue) {
    constexpr std::size_t n = 200;
    const StepsOfKind kind = stepsOfKind(GetParam());
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        if (c >= '0' && c <= '9') {
            for (const bool alone : {false, true}) {
                const std::string a(n, c);
                std::string out(n, '?');
                EXPECT_EQ(kind.steps(a.data(), alone ? nullptr : a.data(), out.data(), n, 0).done,
                          n - n % kind.whole)
                    << kind.name << ": byte " << value << (alone ? ", alone" : "");
            }
            continue;
        }
        for (std::size_t at : {0U, 7U, 8U, 15U, 16U, 31U, 32U, 63U, 64U, 127U, 128U, 199U}) {
            for (Where where : {Where::first, Where::second, Where::alone}) {
                expectStop(kind, n, at, c, where);
            }
        }
    }
}

} // namespace
