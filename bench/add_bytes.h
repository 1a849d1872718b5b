// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// The least an in-place addition of two digit strings of n bytes must do: every byte of b
// added to a's, in place, with the widest vectors this processor has. It writes no sum: it is
// the floor Add is measured against.
void addBytes(char* a, const char* b, std::size_t n);

// Which vectors addBytes takes here.
const char* addBytesWidth();
