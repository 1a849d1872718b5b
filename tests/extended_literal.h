// SPDX-License-Identifier: MIT
#pragma once

// Extended values written exactly, without long double (which is a double on some platforms):
// hexadecimal floating-point text such as "0x1.05EC6EA8225B24E4p+2" or "-0xc.7ap-3", read here
// into the 80-bit pattern. The value must be one of the format's, subnormals included.

#include "clock/extended.h"

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>

inline Extended hexValue(const std::string& text) {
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
        return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
    }
    // Shift the leading 1 to bit 63 of lo, keeping count in the exponent.
    while (hi != 0) {
        if ((lo & 1) != 0) {
            throw std::invalid_argument("more than 64 significant bits: " + text);
        }
        lo = (lo >> 1) | (hi << 63);
        hi >>= 1;
        ++exponent;
    }
    while ((lo >> 63) == 0) {
        lo <<= 1;
        --exponent;
    }
    long biased = exponent + 63 + 16383;
    for (; biased < 1; ++biased) { // a subnormal: the least normal's scale, fewer bits
        if ((lo & 1) != 0) {
            throw std::invalid_argument("below the least subnormal's bit: " + text);
        }
        lo >>= 1;
    }
    if (lo >> 63 == 0) {
        biased = 0;
    }
    if (biased >= 0x7FFF) {
        throw std::invalid_argument("beyond the extended range: " + text);
    }
    return {lo, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased)};
}

inline Extended infinity(bool negative = false) {
    return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF)};
}

inline Extended zero(bool negative = false) {
    return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
}

// For test failures: the pattern, sign and exponent then significand.
inline void PrintTo(const Extended& x, std::ostream* os) {
    *os << std::hex << x.signExponent << ':' << x.significand << std::dec;
}
