// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The names live in a namespace of their own, open to unqualified use: callers write carry,
// flag, Add and toInt as always, while the symbols cannot clash with a program's own globals
// of the same names.
inline namespace clockdrift_digits {

// Carry into the next call of Add: it holds the carry out of the last column Add processed,
// and is never reset between calls. Calls of Add must not overlap.
extern int carry;

// Whether a carry left after the most significant column becomes one more leading digit.
extern bool flag;

// Adds two decimal digit strings column by column from the right, starting from carry.
// Every byte is taken by its code as a signed 8-bit number; nothing is validated.
std::string Add(std::string first, std::string second);

// Reads an optionally signed decimal int after leading white space; 0 when the text holds
// no integer or one outside the int range.
int toInt(std::string text);

} // namespace clockdrift_digits
