// SPDX-License-Identifier: MIT
#include "digits/add_paths.h"
#include "digits/digit_string.h"
#include "digits/step_choice.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

struct AddCase {
    std::optional<int> carryBefore; // none: keep the carry the previous row left
    bool flag;
    std::string first;
    std::string second;
    std::string sum;
    int carryAfter;
};

constexpr std::nullopt_t chained = std::nullopt;

// Runs the rows in order, as one caller would, so a carry left by one row feeds the next.
void runRows(const std::vector<AddCase>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AddCase& r = rows[i];
        if (r.carryBefore) {
            carry = *r.carryBefore;
        }
        flag = r.flag;
        const std::string first = r.first;
        const std::string second = r.second;
        EXPECT_EQ(Add(first, second), r.sum) << "row " << i;
        EXPECT_EQ(carry, r.carryAfter) << "row " << i;
        EXPECT_EQ(first, r.first);
        EXPECT_EQ(second, r.second);
    }
    flag = true;
    carry = 0;
}

TEST(Add, KnownSums) {
    runRows({
        {0, true, "5", "5", "10", 1},
        {chained, true, "1", "1", "3", 0},
        {0, true, "95", "7", "102", 1},
        {0, true, "999", "1", "1000", 1},
        {0, true, "9", "9", "18", 1},
        {0, true, "9", "1", "10", 1},
        {chained, true, "1", "1", "3", 0},
        {0, true, "007", "1", "008", 0},
        {0, true, "0001", "0001", "0002", 0},
        {0, true, "", "", "", 0},
        {1, true, "", "", "1", 1},
        {chained, true, "", "", "1", 1},
        {0, true, "", "42", "42", 0},
        {1, true, "42", "", "43", 0},
        {0, false, "999", "1", "000", 1},
        {0, false, "5", "5", "0", 1},
        {1, false, "0", "0", "1", 0},
        {0, true, "5", " ", "//", -1},
        {0, true, "a", "0", "49", 4},
    });
}

// Bytes that are not digits, and carries anywhere in the int range: the column values leave
// the int range, yet the results are the exact ones of the column rule.
TEST(Add, OddBytesAndExtremeCarries) {
    runRows({
        {0, true, "\xff", "\x80", "\x1a+", -22}, // -1 - 128 + 0 - 96 = -225
        {INT_MAX, true, "9", "9",
         "\xfe"
         "5",
         214748366},
        {INT_MAX, false, "", "", "", INT_MAX},
        {INT_MIN, true, "", "", "0", INT_MIN}, // only the low 8 bits of 48 + carry count
        {INT_MIN, true, "0", "", "d(", -214748364},
    });
}

std::string longAddition(const std::string& a, const std::string& b) {
    std::string sum;
    int c = 0;
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        const int x = k < a.size() ? a[a.size() - 1 - k] - '0' : 0;
        const int y = k < b.size() ? b[b.size() - 1 - k] - '0' : 0;
        sum.insert(sum.begin(), static_cast<char>('0' + (x + y + c) % 10));
        c = (x + y + c) / 10;
    }
    return c != 0 ? "1" + sum : sum;
}

std::string randomDigits(std::mt19937& gen, std::size_t n) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string s(n, '0');
    for (auto& ch : s) {
        ch = static_cast<char>('0' + digit(gen));
    }
    return s;
}

TEST(Add, MatchesLongAddition) {
    std::mt19937 gen(2026);
    std::uniform_int_distribution<std::size_t> length(0, 200);
    for (int i = 0; i < 2000; ++i) {
        const std::string a = randomDigits(gen, length(gen));
        const std::string b = randomDigits(gen, length(gen));
        carry = 0;
        EXPECT_EQ(Add(a, b), longAddition(a, b)) << a << " + " << b;
    }
    carry = 0;
}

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

using digits_detail::StepKind;

bool runnable(StepKind kind) {
    const auto kinds = digits_detail::runnableKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Every kind of step there is; a test of a kind this build lacks or this processor cannot run
// is skipped, and says so.
class EachKind : public testing::TestWithParam<StepKind> {
  protected:
    void SetUp() override {
        if (!runnable(GetParam())) {
            GTEST_SKIP() << digits_detail::nameOf(GetParam())
                         << " steps: not in this build, or not on this processor";
        }
        saved = digits_detail::stepKind;
        digits_detail::stepKind = GetParam();
    }
    void TearDown() override { digits_detail::stepKind = saved; }
    StepKind saved = StepKind::words;
};

const auto allKinds =
    testing::Values(StepKind::words, StepKind::avx2, StepKind::avx512, StepKind::neon);

std::string kindName(const testing::TestParamInfo<StepKind>& p) {
    return digits_detail::nameOf(p.param);
}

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
        const std::string expected = digits_detail::addGeneral(a, b);
        const int expectedCarry = carry;
        carry = carryIn;
        ASSERT_EQ(Add(a, b), expected)
            << testing::PrintToString(a) << " + " << testing::PrintToString(b) << " carry "
            << carryIn << " flag " << flag;
        ASSERT_EQ(carry, expectedCarry);
    }
    flag = true;
    carry = 0;
}

struct StepsOfKind {
    const char* name;
    digits_detail::Steps steps;
    std::size_t whole; // the columns short of a multiple of this are left undone (1: none are)
    std::size_t reach; // a step stops short of a stray byte by fewer columns than this
};

// The step function of a kind, and what it takes.
StepsOfKind stepsOf(StepKind kind) {
    switch (kind) {
#if defined(__x86_64__) && defined(__GNUC__)
    case StepKind::avx2:
        return {"avx2", digits_detail::avx2Steps, 32, 32}; // 64 a step, then 32
    case StepKind::avx512:
        return {"avx512", digits_detail::avx512Steps, 1, 64}; // 256, then 64, then the rest
#elif defined(__aarch64__)
    case StepKind::neon:
        return {"neon", digits_detail::neonSteps, 16, 16};
#endif
    default:
        return {"words", digits_detail::wordSteps, 1, 8};
    }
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
    const digits_detail::Run run =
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
    const StepsOfKind kind = stepsOf(GetParam());
    for (std::size_t n = 0; n <= 300; ++n) {
        const std::size_t whole = n - n % kind.whole;
        for (char d = '0'; d <= '9'; ++d) {
            const std::string a(n, d);
            std::string out(n, '?');
            const digits_detail::Run run = kind.steps(a.data(), a.data(), out.data(), n, 0);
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

// Every byte value at the ends and middles of words and of each width of vector.
TEST_P(Steps, KnowEveryByteValue) {
    constexpr std::size_t n = 200;
    const StepsOfKind kind = stepsOf(GetParam());
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool digit = c >= '0' && c <= '9';
        for (std::size_t at : {0U, 7U, 8U, 15U, 16U, 31U, 32U, 63U, 64U, 127U, 128U, 199U}) {
            for (Where where : {Where::first, Where::second, Where::alone}) {
                if (digit) {
                    std::string a(n, c);
                    std::string out(n, '?');
                    const char* b = where == Where::alone ? nullptr : a.data();
                    EXPECT_EQ(kind.steps(a.data(), b, out.data(), n, 0).done, n - n % kind.whole)
                        << kind.name << ": byte " << value;
                } else {
                    expectStop(kind, n, at, c, where);
                }
            }
        }
    }
}

struct FlagsCase {
    const char* what;
    // avx2, avx512f, avx512bw, avx512vbmi, osSavesYmm, osSavesZmm
    digits_detail::ProcessorFlags flags;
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
        EXPECT_EQ(digits_detail::chooseSteps(c.flags), c.kind) << c.what;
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
    EXPECT_EQ(digits_detail::stepKind, StepKind::neon);
#else
    EXPECT_EQ(digits_detail::stepKind, choiceByTheRuntime())
        << "chose " << digits_detail::nameOf(digits_detail::stepKind);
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
    const StepKind saved = digits_detail::stepKind;
    digits_detail::stepKind = StepKind::words;
    addLong();
    digits_detail::stepKind = saved;
}

#if defined(__x86_64__)
class Unrunnable : public testing::TestWithParam<StepKind> {};

// Where the processor lacks what a kind of step needs, choosing it anyway must really run its
// instructions (and so die of them).
TEST_P(Unrunnable, StepsRunWhenChosen) {
    if (runnable(GetParam())) {
        GTEST_SKIP() << "this processor runs " << digits_detail::nameOf(GetParam())
                     << " steps; an emulated one that cannot runs this";
    }
#if !defined(_WIN32) // no signals to die of on Windows
    EXPECT_EXIT(
        {
            digits_detail::stepKind = GetParam();
            addLong();
            std::exit(0);
        },
        testing::KilledBySignal(SIGILL), "");
#endif
}

INSTANTIATE_TEST_SUITE_P(Processor, Unrunnable, testing::Values(StepKind::avx2, StepKind::avx512),
                         kindName);
#endif

struct ToIntCase {
    std::string text;
    int value;
};

TEST(ToInt, KnownTexts) {
    const std::vector<ToIntCase> rows = {
        {"42", 42},
        {"  \t42", 42},
        {"\n42", 42},
        {"\v\f\r42", 42},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"12abc", 12},
        {"42 43", 42},
        {"3.9", 3},
        {"1,000", 1},
        {"0x1A", 0},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"000000000000000000000000000042", 42},
        {"99999999999999999999999999999", 0},
        {"\xa0"
         "5",
         0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(toInt(r.text), r.value) << '"' << r.text << '"';
    }
}

} // namespace
