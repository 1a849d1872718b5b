// SPDX-License-Identifier: MIT
#include "digits/add_paths.h"
#include "digits/digit_string.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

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

// Add takes a fast path for digits with a carry of 0 or 1 and the column rule otherwise; both
// must give the same sum and leave the same carry. The fast path runs in vector steps where
// the processor allows, in 8-column word steps otherwise: each is tried here.
class FastPath : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam() && !digits_detail::vectorSteps) {
            GTEST_SKIP() << "no vector steps on this processor";
        }
        saved = digits_detail::vectorSteps;
        digits_detail::vectorSteps = GetParam();
    }
    void TearDown() override { digits_detail::vectorSteps = saved; }
    bool saved = false;
};

INSTANTIATE_TEST_SUITE_P(Steps, FastPath, testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Vectors" : "Words"; });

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

struct StepKind {
    const char* name;
    digits_detail::Steps steps;
    std::size_t width; // columns a step; the columns short of a whole step are left undone
};

// Every kind of step this build has and this processor can run.
std::vector<StepKind> stepKinds() {
    std::vector<StepKind> kinds{{"words", digits_detail::wordSteps, 1}};
#if defined(__x86_64__) && defined(__GNUC__)
    if (digits_detail::processorHasAvx2()) {
        kinds.push_back({"avx2", digits_detail::avx2Steps, 32}); // 64 a step, then 32
    }
#elif defined(__aarch64__)
    kinds.push_back({"neon", digits_detail::neonSteps, 16});
#endif
    return kinds;
}

enum class Where { first, second, alone };

// Runs steps on n columns, a '9' in each of the first operand's and a '0' in each of the
// second's, but stray at place `at` of the operand `where` says (alone: no second operand).
// Checks what any kind of step must do: stop short of the stray byte's column, by less than
// one of its steps, having written exactly the columns it reports.
void expectStop(const StepKind& kind, std::size_t n, std::size_t at, char stray, Where where) {
    const auto& [name, steps, width] = kind;
    std::string a(n, '9');
    std::string b(n, '0');
    (where == Where::second ? b : a)[at] = stray;
    std::string out(n, '?');
    const digits_detail::Run run =
        steps(a.data(), where == Where::alone ? nullptr : b.data(), out.data(), n, 1);
    const std::size_t right = n - 1 - at; // columns right of the stray byte
    EXPECT_LE(run.done, right) << name << ": took byte " << static_cast<int>(stray) << " at " << at
                               << " of " << n << ", operand " << static_cast<int>(where);
    EXPECT_LT(right - std::min(run.done, right), width == 1 ? 8 : width)
        << name << ": stopped too early";
    EXPECT_EQ(std::min(out.find_first_not_of('?'), n), n - run.done)
        << name << ": wrote other columns";
}

// Every length through several vector, word and tail steps, every digit everywhere, and a
// stray byte at every place of either operand.
TEST(Add, StepsCheckEveryByteAsTheyAdd) {
    const char strays[] = {'/', ':', '\0', ' ', 'a', '\x80', '\xb0', '\xff'};
    for (const StepKind& kind : stepKinds()) {
        for (std::size_t n = 0; n <= 300; ++n) {
            const std::size_t whole = n - n % kind.width;
            for (char d = '0'; d <= '9'; ++d) {
                const std::string a(n, d);
                std::string out(n, '?');
                const digits_detail::Run run = kind.steps(a.data(), a.data(), out.data(), n, 0);
                ASSERT_EQ(run.done, whole) << kind.name << ": " << n << " of " << d;
                ASSERT_EQ(std::min(out.find_first_not_of('?'), n), n - whole)
                    << kind.name << ": " << n << " of " << d;
            }
            for (std::size_t at = 0; at < n; ++at) {
                for (Where where : {Where::first, Where::second, Where::alone}) {
                    if (at >= n - whole) { // a stray byte in a column the steps take
                        expectStop(kind, n, at, strays[(n + at) % sizeof strays], where);
                    }
                }
            }
        }
    }
}

// Every byte value at the ends and middles of words and vectors.
TEST(Add, StepsKnowEveryByteValue) {
    for (const StepKind& kind : stepKinds()) {
        for (int value = 0; value < 256; ++value) {
            const char c = static_cast<char>(value);
            const bool digit = c >= '0' && c <= '9';
            for (std::size_t at : {0U, 7U, 8U, 15U, 16U, 31U, 32U, 47U}) {
                for (Where where : {Where::first, Where::second, Where::alone}) {
                    if (digit) {
                        std::string a(48, c);
                        std::string out(48, '?');
                        const std::string* b = where == Where::alone ? nullptr : &a;
                        EXPECT_EQ(
                            kind.steps(a.data(), b ? b->data() : nullptr, out.data(), 48, 0).done,
                            48U - 48U % kind.width)
                            << kind.name << ": byte " << value;
                    } else {
                        expectStop(kind, 48, at, c, where);
                    }
                }
            }
        }
    }
}

// What the processor says of AVX2, asked directly: the feature bit and the operating system's
// saving of the AVX registers.
[[maybe_unused]] bool cpuidReportsAvx2() {
#if defined(__x86_64__)
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0) {
        return false;
    }
    unsigned lo = 0;
    unsigned hi = 0;
    asm("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    if ((lo & 6) != 6 || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
        return false;
    }
    return (b & bit_AVX2) != 0;
#else
    return false;
#endif
}

// These also run under an emulated processor without AVX, one with AVX but not AVX2, and one
// with AVX2 (see tests/CMakeLists.txt), so a wrong choice there dies of an illegal instruction.
// Every aarch64 processor has NEON.
TEST(Processor, ChoiceFollowsAvx2) {
#if defined(__aarch64__)
    EXPECT_TRUE(digits_detail::vectorSteps);
#else
    EXPECT_EQ(digits_detail::vectorSteps, cpuidReportsAvx2());
#endif
}

// A sum long enough for many steps of either kind, against long addition.
void addLong() {
    std::mt19937 gen(11);
    const std::string a = randomDigits(gen, 1000);
    const std::string b = randomDigits(gen, 999);
    carry = 0;
    EXPECT_EQ(Add(a, b), longAddition(a, b));
    carry = 0;
}

TEST(Processor, WordStepsNeedNoAvx2) {
    const bool saved = digits_detail::vectorSteps;
    digits_detail::vectorSteps = false;
    addLong();
    digits_detail::vectorSteps = saved;
}

// Where the processor lacks AVX2, choosing the vector steps must really run them.
TEST(Processor, VectorStepsRunWhenChosen) {
#if !defined(__aarch64__)
    if (cpuidReportsAvx2()) {
        GTEST_SKIP() << "the processor has AVX2; an emulated one without it runs this";
    }
#if defined(__x86_64__) && !defined(_WIN32) // no signals to die of on Windows
    EXPECT_EXIT(
        {
            digits_detail::vectorSteps = true;
            addLong();
            std::exit(0);
        },
        testing::KilledBySignal(SIGILL), "");
#endif
#endif
}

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
