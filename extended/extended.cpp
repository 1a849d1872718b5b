// SPDX-License-Identifier: MIT
#include "extended/extended.h"

#include "extended/backend.h"

// Each operation is one indirect call through the table chosenBackend refers to, so operands and
// results pass through unchanged and all rounding is the backend's.
Extended widen(double value) {
    return chosenBackend.widen(value);
}

Extended operator*(Extended a, Extended b) {
    return chosenBackend.multiply(a, b);
}

Extended operator*(Extended a, int b) {
    return chosenBackend.multiplyInteger(a, b);
}

Extended operator/(Extended a, Extended b) {
    return chosenBackend.divide(a, b);
}

Extended operator/(Extended a, int b) {
    return chosenBackend.divideByInteger(a, b);
}

// The integer is the dividend here, so this needs its own table entry: swapping the operands into
// divideByInteger would give the reciprocal.
Extended operator/(int a, Extended b) {
    return chosenBackend.divideIntegerBy(a, b);
}

Extended operator-(Extended a, Extended b) {
    return chosenBackend.subtract(a, b);
}

double toDouble(Extended x) {
    return chosenBackend.toDouble(x);
}

Extended fromDecimal(const char* text) {
    return chosenBackend.fromDecimal(text);
}
