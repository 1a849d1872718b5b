// SPDX-License-Identifier: MIT
#pragma once

// Decimal addition done the plain way, to hold Add to, and random operands for it.

#include <cstddef>
#include <random>
#include <string>

// The sum of two strings of digits, with a leading 1 when the sum needs one.
std::string longAddition(const std::string& a, const std::string& b);

// n random digits.
std::string randomDigits(std::mt19937& gen, std::size_t n);
