// SPDX-License-Identifier: MIT
#pragma once

// The entry reader's inner loops: how long a run of digits, or of zeros, is at the start of
// n bytes, looked at many bytes a step. The build takes one file for the processor family:
// SSE2 on x86-64, NEON on aarch64, an eight-byte word elsewhere (word_scan.h, which every
// build's tests take too). Nothing past the n bytes is read.

#include <cstddef>

std::size_t digitSpan(const char* p, std::size_t n);
std::size_t zeroSpan(const char* p, std::size_t n);
