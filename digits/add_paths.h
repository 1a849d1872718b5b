// SPDX-License-Identifier: MIT
#pragma once

// The two ways Add computes a sum, exposed for the tests that hold them to each other.
// Both read and write the globals exactly as Add does. Not installed.

#include <optional>
#include <string>
#include <string_view>

namespace digits_detail {

// Any bytes, any carry: the column rule taken literally, one character at a time.
std::string addGeneral(std::string_view first, std::string_view second);

// For a carry of 0 or 1: eight columns per step, the sum written over the longer operand
// when it fits there. Nothing, with both operands and carry as they were, when an operand
// holds anything but digits.
std::optional<std::string> addDigits(std::string& first, std::string& second);

bool allDigits(std::string_view text);

// Whether addDigits takes 32 columns per step with AVX2 rather than 8 with plain words; set
// at start-up from what the processor has, and switched off by the tests to try both.
extern bool wideSteps;

} // namespace digits_detail
