// SPDX-License-Identifier: MIT
#pragma once

// The digit scan eight bytes a word, in portable C++: the scan of every processor without
// vectors (digit_scan_words.cpp), and held by every build's tests to the same definition as
// the vector scan beside it.

#include "entry/byte_span.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace words {

constexpr std::uint64_t ones = 0x0101010101010101;

// Whether all eight bytes are digits: a digit less '0' is at most 9, so neither it nor it
// plus 0x76 reaches the top bit of its byte; a byte below '0' borrows, which leaves the top
// bit set in that byte too. (The digit-string library tests its words alike; the program
// links nothing of that library, which stands apart from it.)
struct Digits {
    bool operator()(std::uint64_t w) const {
        const std::uint64_t t = w - '0' * ones;
        return ((t | (t + 0x76 * ones)) & (0x80 * ones)) == 0;
    }
    bool operator()(char c) const { return isDigit(c); }
};

struct Zeros {
    bool operator()(std::uint64_t w) const { return w == '0' * ones; }
    bool operator()(char c) const { return c == '0'; }
};

// Eight bytes a step while all are kept; the word that holds a byte not kept is taken again
// one byte at a time. Byte order does not matter: a word is kept whole or not at all.
template <typename Keep> std::size_t span(const char* p, std::size_t n, Keep keep) {
    std::size_t at = 0;
    for (; at + 8 <= n; at += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + at, sizeof w);
        if (!keep(w)) {
            break;
        }
    }
    return byteSpan(p, n, at, [&keep](char c) { return keep(c); });
}

inline std::size_t digitSpan(const char* p, std::size_t n) {
    return span(p, n, Digits{});
}

inline std::size_t zeroSpan(const char* p, std::size_t n) {
    return span(p, n, Zeros{});
}

} // namespace words
