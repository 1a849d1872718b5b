// SPDX-License-Identifier: MIT
#include "clock/extended.h"

#include "clock/extended_backends.h"

// CLOCKDRIFT_EXTENDED_BACKEND names the namespace of the backend this build computes with.
namespace backend = CLOCKDRIFT_EXTENDED_BACKEND;

namespace {

// Masks off the sign, so the tests below treat both signs alike.
constexpr std::uint16_t exponentBits = 0x7FFF;
constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;

} // namespace

Extended widen(double value) {
    return backend::widenDouble(value);
}

// Any long long fits the 64-bit significand exactly. A plain int argument would be ambiguous
// between the two overloads.
Extended widen(long long value) {
    return backend::widenInteger(value);
}

Extended operator*(Extended a, Extended b) {
    return backend::multiply(a, b);
}

Extended operator*(Extended a, int b) {
    return backend::multiplyInteger(a, b);
}

Extended operator/(Extended a, Extended b) {
    return backend::divide(a, b);
}

Extended operator/(Extended a, int b) {
    return backend::divideByInteger(a, b);
}

// Here the int is the dividend, as in 360 / piCycle.
Extended operator/(int a, Extended b) {
    return backend::divideInteger(a, b);
}

Extended operator-(Extended a, Extended b) {
    return backend::subtract(a, b);
}

// A zero exponent alone is not enough, since subnormals have it too.
bool isZero(Extended x) {
    return (x.signExponent & exponentBits) == 0 && x.significand == 0;
}

// True for -0, so answerToNumber has to ask isZero first.
bool isNegative(Extended x) {
    return (x.signExponent & 0x8000) != 0;
}

bool isInfinite(Extended x) {
    return (x.signExponent & exponentBits) == exponentBits && x.significand == integerBit;
}

// With the top exponent, every significand other than infinity's counts as NaN, even 0.
bool isNan(Extended x) {
    return (x.signExponent & exponentBits) == exponentBits && x.significand != integerBit;
}

double toDouble(Extended x) {
    return backend::toDouble(x);
}

Extended fromDecimal(const char* text) {
    return backend::fromDecimal(text);
}
