// SPDX-License-Identifier: MIT
// The extended operations on the x87 unit itself, through long double.
#include "extended/backend.h"
#include "extended/x87_format.h"

#include <cstdlib>
#include <cstring>

static_assert(longDoubleIsX87,
              "the native backend needs long double to be the x87 80-bit extended format");

namespace {

// The pattern lies in the first ten bytes of a long double, little end first.
long double native(Extended x) {
    long double v = 0;
    std::memcpy(&v, &x.significand, sizeof x.significand);
    std::memcpy(reinterpret_cast<char*>(&v) + sizeof x.significand, &x.signExponent,
                sizeof x.signExponent);
    return v;
}

Extended pattern(long double v) {
    Extended x;
    std::memcpy(&x.significand, &v, sizeof x.significand);
    std::memcpy(&x.signExponent, reinterpret_cast<const char*>(&v) + sizeof x.significand,
                sizeof x.signExponent);
    return x;
}

// The operations, named as the table names them.
namespace onX87 {

Extended widen(double value) {
    return pattern(value);
}

Extended multiply(Extended a, Extended b) {
    return pattern(native(a) * native(b));
}

Extended multiplyInteger(Extended a, int b) {
    return pattern(native(a) * b);
}

Extended divide(Extended a, Extended b) {
    return pattern(native(a) / native(b));
}

Extended divideByInteger(Extended a, int b) {
    return pattern(native(a) / b);
}

Extended divideIntegerBy(int a, Extended b) {
    return pattern(a / native(b));
}

Extended subtract(Extended a, Extended b) {
    return pattern(native(a) - native(b));
}

double toDouble(Extended x) {
    return static_cast<double>(native(x));
}

// The C locale is never changed, so strtold reads "." as the decimal point, and it rounds
// correctly to the nearest extended value.
Extended fromDecimal(const char* text) {
    return pattern(std::strtold(text, nullptr));
}

} // namespace onX87

} // namespace

const ExtendedBackend nativeBackend = {
    .widen = onX87::widen,
    .multiply = onX87::multiply,
    .multiplyInteger = onX87::multiplyInteger,
    .divide = onX87::divide,
    .divideByInteger = onX87::divideByInteger,
    .divideIntegerBy = onX87::divideIntegerBy,
    .subtract = onX87::subtract,
    .toDouble = onX87::toDouble,
    .fromDecimal = onX87::fromDecimal,
};
