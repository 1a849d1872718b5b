// SPDX-License-Identifier: MIT
// The digit scan on every other processor: eight bytes a word.
#include "entry/digit_scan.h"
#include "entry/word_scan.h"

std::size_t digitSpan(const char* p, std::size_t n) {
    return words::digitSpan(p, n);
}

std::size_t zeroSpan(const char* p, std::size_t n) {
    return words::zeroSpan(p, n);
}
