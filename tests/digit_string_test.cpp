// SPDX-License-Identifier: MIT
// Add and toInt by their tables, and Add against long addition.
#include "digits/digit_string.h"
#include "long_addition.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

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
