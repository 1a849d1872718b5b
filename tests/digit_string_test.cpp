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

TEST(Add, Table) {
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
// must give the same sum and leave the same carry. The fast path runs in 32-column vector
// steps where the processor allows, in 8-column word steps otherwise: each is tried here.
class FastPath : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam() && !digits_detail::wideSteps) {
            GTEST_SKIP() << "no vector steps on this processor";
        }
        saved = digits_detail::wideSteps;
        digits_detail::wideSteps = GetParam();
    }
    void TearDown() override { digits_detail::wideSteps = saved; }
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

// Every length through several vector, word and tail steps, every digit everywhere, and a
// stray byte at every place: a step that misjudges one digit or one place shows here.
TEST(Add, AllDigitsAtEveryLengthAndPlace) {
    const char strays[] = {'/', ':', '\0', ' ', 'a', '\x80', '\xb0', '\xff'};
    for (std::size_t n = 0; n <= 300; ++n) {
        for (char d = '0'; d <= '9'; ++d) {
            ASSERT_TRUE(digits_detail::allDigits(std::string(n, d))) << n << " of " << d;
        }
        for (std::size_t at = 0; at < n; ++at) {
            for (char stray : strays) {
                std::string s(n, '9');
                s[at] = stray;
                ASSERT_FALSE(digits_detail::allDigits(s))
                    << n << " digits, " << static_cast<int>(stray) << " at " << at;
            }
        }
    }
}

// Each byte value at word starts, word ends and in the tail after the last whole word.
TEST(Add, AllDigitsSeesEveryNonDigit) {
    EXPECT_TRUE(digits_detail::allDigits(""));
    EXPECT_TRUE(digits_detail::allDigits("0123456789012345678"));
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        for (std::size_t at : {0U, 7U, 8U, 15U, 16U, 23U, 24U, 31U, 32U}) {
            std::string s(33, '5');
            s[at] = c;
            EXPECT_EQ(digits_detail::allDigits(s), c >= '0' && c <= '9') << b << " at " << at;
        }
    }
}

// What the processor says of AVX2, asked directly: the feature bit and the operating system's
// saving of the AVX registers.
bool processorHasAvx2() {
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
TEST(Processor, ChoiceFollowsAvx2) {
    EXPECT_EQ(digits_detail::wideSteps, processorHasAvx2());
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
    const bool saved = digits_detail::wideSteps;
    digits_detail::wideSteps = false;
    addLong();
    digits_detail::wideSteps = saved;
}

// Where the processor lacks AVX2, choosing the vector steps must really run them.
TEST(Processor, VectorStepsRunWhenChosen) {
    if (processorHasAvx2()) {
        GTEST_SKIP() << "the processor has AVX2; an emulated one without it runs this";
    }
#if defined(__x86_64__) && !defined(_WIN32) // no signals to die of on Windows
    EXPECT_EXIT(
        {
            digits_detail::wideSteps = true;
            addLong();
            std::exit(0);
        },
        testing::KilledBySignal(SIGILL), "");
#endif
}

struct ToIntCase {
    std::string text;
    int value;
};

TEST(ToInt, Table) {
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
