// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A value of the x87 double-extended format (1 sign bit, 15-bit exponent, 64-bit significand
// with an explicit integer bit), held as its 80-bit pattern so that every platform holds it
// alike. Every operation rounds once, to nearest with ties to even, as the x87 unit does with
// a 64-bit significand; where long double is not that format, MPFR computes it.
struct Extended {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0; // the sign in the top bit, the biased exponent below it

    // The same pattern: +0 and -0 differ, and a NaN equals its own pattern.
    friend bool operator==(const Extended&, const Extended&) = default;
};

// The format, described once.
namespace x87 {
constexpr std::uint16_t signBit = 0x8000;
// The biased exponent's bits: all ones for infinities and NaNs, all zeros for zeros and
// subnormals, which have the least normal exponent's scale.
constexpr std::uint16_t exponentMask = 0x7FFF;
constexpr int bias = 16383;
// Set in every normal value, an infinity and a NaN; clear in zeros and subnormals.
constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
} // namespace x87

constexpr Extended makeExtended(bool negative, int biasedExponent, std::uint64_t significand) {
    return {significand, static_cast<std::uint16_t>((negative ? x87::signBit : 0) |
                                                    (biasedExponent & x87::exponentMask))};
}

constexpr int biasedExponent(Extended x) {
    return x.signExponent & x87::exponentMask;
}

constexpr bool isNegative(Extended x) { // the sign bit, so -0 too
    return (x.signExponent & x87::signBit) != 0;
}

constexpr bool isZero(Extended x) {
    return biasedExponent(x) == 0 && x.significand == 0;
}

constexpr bool isInfinite(Extended x) {
    return biasedExponent(x) == x87::exponentMask && x.significand == x87::integerBit;
}

constexpr bool isNan(Extended x) {
    return biasedExponent(x) == x87::exponentMask && x.significand != x87::integerBit;
}

constexpr Extended zero(bool negative = false) {
    return makeExtended(negative, 0, 0);
}

constexpr Extended infinity(bool negative = false) {
    return makeExtended(negative, x87::exponentMask, x87::integerBit);
}

// The operations. Their operands are values of the format: zeros, subnormals, normals with the
// integer bit set, infinities and NaNs. Both backends give the same bits for every such
// operand and result except NaNs: a NaN comes out as a NaN, but its sign and payload may
// differ between the backends. No entry and no figure of the clock ever is a NaN.

Extended widen(double value);

Extended operator*(Extended a, Extended b);
Extended operator*(Extended a, int b);
Extended operator/(Extended a, Extended b);
Extended operator/(Extended a, int b);
Extended operator/(int a, Extended b);
Extended operator-(Extended a, Extended b);

// Rounded to nearest, ties to even, with double's subnormals and overflow to infinity.
double toDouble(Extended x);

// The nearest value to decimal text as the entry reader writes it: an optional '-', digits
// with an optional '.', and an optional exponent of 'e', an optional sign and digits. Other
// text is not checked, and the backends read it differently ("nan", "0x10"): only the entry
// reader's text may come here.
Extended fromDecimal(const char* text);
