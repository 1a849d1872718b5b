// SPDX-License-Identifier: MIT
#pragma once

// The two ways the extended operations are computed: the x87 unit through long double, and
// MPFR. A program computes with one, chosen when it is configured (the use_*.cpp file it links
// names it); the tests hold the two to each other.

#include "extended/extended.h"

struct ExtendedBackend {
    Extended (*widen)(double value);
    Extended (*multiply)(Extended a, Extended b);
    Extended (*multiplyInteger)(Extended a, int b);
    Extended (*divide)(Extended a, Extended b);
    Extended (*divideByInteger)(Extended a, int b);
    Extended (*divideIntegerBy)(int a, Extended b);
    Extended (*subtract)(Extended a, Extended b);
    double (*toDouble)(Extended x);
    Extended (*fromDecimal)(const char* text);
};

// Each exists where it can be built: native where long double is the x87 format, mpfr where
// MPFR is installed.
extern const ExtendedBackend nativeBackend;
extern const ExtendedBackend mpfrBackend;

// The one the operations of extended.h compute with. Bound before any dynamic initialisation,
// so constants built at start-up can use it.
extern const ExtendedBackend& chosenBackend;
