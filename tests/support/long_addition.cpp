// SPDX-License-Identifier: MIT
#include "long_addition.h"

#include <algorithm>

// Adds two digit strings from the right, a position past the shorter one counting as 0, and draws
// random digit strings, which may start with zeros.
std::string longAddition(const std::string& a, const std::string& b) {
    std::string sum;
    int c = 0;
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        const int x = k < a.size() ? a[a.size() - 1 - k] - '0' : 0;
        const int y = k < b.size() ? b[b.size() - 1 - k] - '0' : 0;
        sum.insert(sum.begin(), static_cast<char>('0' + (x + y + c) % 10));
        c = (x + y + c) / 10;
    }
    // The carry left over is at most 1, since 9 + 9 + 1 = 19.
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
