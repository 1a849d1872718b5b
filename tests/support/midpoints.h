// SPDX-License-Identifier: MIT
#pragma once

// Exact decimal digits of values halfway between two neighbouring extended values: the
// hardest entries to round, and the longest.

#include <cstdint>
#include <string>

// The exact decimal digits of the midpoint (2 × below + 1) × 2^-q, without the point, which
// lies q places from the right.
std::string midpointDigits(std::uint64_t below, int q);
