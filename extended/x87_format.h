// SPDX-License-Identifier: MIT
#pragma once

// Whether long double is the x87 double-extended format, which the native backend computes
// in: asked once here, by the build (which then chooses the backend) and by the backend.

#include <limits>

constexpr bool longDoubleIsX87 = std::numeric_limits<long double>::is_iec559 &&
                                 std::numeric_limits<long double>::digits == 64 &&
                                 std::numeric_limits<long double>::max_exponent == 16384;
