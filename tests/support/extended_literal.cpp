// SPDX-License-Identifier: MIT
#include "extended_literal.h"

#include <cstdint>
#include <stdexcept>

Extended hexValue(const std::string& text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    i += negative ? 1 : 0;
    if (text.compare(i, 2, "0x") != 0) {
        throw std::invalid_argument("not hexadecimal: " + text);
    }
    i += 2;
    // The digits as a 128-bit integer, hi:lo, and the binary exponent of its last bit.
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    long exponent = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'p'; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        const auto digit = static_cast<std::uint64_t>(std::stoi(text.substr(i, 1), nullptr, 16));
        hi = (hi << 4) | (lo >> 60);
        lo = (lo << 4) | digit;
        exponent -= point ? 4 : 0;
    }
    exponent += std::stol(text.substr(i + 1));
    if (hi == 0 && lo == 0) {
        return zero(negative);
    }
    // Shift the leading 1 to the integer bit of lo, keeping count in the exponent.
    while (hi != 0) {
        if ((lo & 1) != 0) {
            throw std::invalid_argument("more than 64 significant bits: " + text);
        }
        lo = (lo >> 1) | (hi << 63);
        hi >>= 1;
        ++exponent;
    }
    while ((lo & x87::integerBit) == 0) {
        lo <<= 1;
        --exponent;
    }
    long biased = exponent + 63 + x87::bias;
    for (; biased < 1; ++biased) { // a subnormal: the least normal's scale, fewer bits
        if ((lo & 1) != 0) {
            throw std::invalid_argument("below the least subnormal's bit: " + text);
        }
        lo >>= 1;
    }
    if ((lo & x87::integerBit) == 0) {
        biased = 0;
    }
    if (biased >= x87::exponentMask) {
        throw std::invalid_argument("beyond the extended range: " + text);
    }
    return makeExtended(negative, static_cast<int>(biased), lo);
}

void PrintTo(const Extended& x, std::ostream* os) {
    *os << std::hex << x.signExponent << ':' << x.significand << std::dec;
}
