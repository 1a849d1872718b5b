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

Extended widen(double value);
Extended widen(long long value);

Extended operator*(Extended a, Extended b);
Extended operator*(Extended a, int b);
Extended operator/(Extended a, Extended b);
Extended operator/(Extended a, int b);
Extended operator/(int a, Extended b);
Extended operator-(Extended a, Extended b);

bool isZero(Extended x);
bool isNegative(Extended x); // the sign bit, so -0 too
bool isInfinite(Extended x);
bool isNan(Extended x);

// Rounded to nearest, ties to even, with double's subnormals and overflow to infinity.
double toDouble(Extended x);

// The nearest value to decimal text: an optional '-', digits with an optional '.', and an
// optional exponent of 'e', an optional sign and digits. Nothing else is accepted.
Extended fromDecimal(const char* text);
