// SPDX-License-Identifier: MIT
#include "digits/digit_string.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

int clockdrift_digits::toInt(std::string text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    // The magnitude stops growing just past the largest an int can take, so no run of digits
    // can overflow it.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), limit + 1);
    }
    if (i == firstDigit || magnitude > (negative ? limit : limit - 1)) {
        return 0;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
