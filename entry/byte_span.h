// SPDX-License-Identifier: MIT
#pragma once

// What every kind of digit-scan step shares: the test for a digit, and the bytes a vector or
// word step left, taken one at a time.

#include <cstddef>

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename Keep>
std::size_t byteSpan(const char* p, std::size_t n, std::size_t at, Keep keep) {
    while (at < n && keep(p[at])) {
        ++at;
    }
    return at;
}
