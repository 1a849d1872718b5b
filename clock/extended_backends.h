// SPDX-License-Identifier: MIT
#pragma once

// The two ways the extended operations are computed: the x87 unit through long double, and
// MPFR. The program uses one, chosen when it is configured; the tests hold them to each other.

#include "clock/extended.h"

#define CLOCKDRIFT_EXTENDED_OPERATIONS                                                             \
    Extended widenDouble(double value);                                                            \
    Extended widenInteger(long long value);                                                        \
    Extended multiply(Extended a, Extended b);                                                     \
    Extended multiplyInteger(Extended a, int b);                                                   \
    Extended divide(Extended a, Extended b);                                                       \
    Extended divideByInteger(Extended a, int b);                                                   \
    Extended divideInteger(int a, Extended b);                                                     \
    Extended subtract(Extended a, Extended b);                                                     \
    double toDouble(Extended x);                                                                   \
    Extended fromDecimal(const char* text);

namespace extended_native {
CLOCKDRIFT_EXTENDED_OPERATIONS
} // namespace extended_native

namespace extended_mpfr {
CLOCKDRIFT_EXTENDED_OPERATIONS
} // namespace extended_mpfr

#undef CLOCKDRIFT_EXTENDED_OPERATIONS
