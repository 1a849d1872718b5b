// SPDX-License-Identifier: MIT
#pragma once

// The two ways Add computes a sum, and the steps of the fast one. All read and write the globals
// exactly as Add does. Not installed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline namespace clockdrift_digits {
namespace detail {

// Any bytes, any carry: the column rule taken literally, one character at a time.
std::string addGeneral(std::string_view first, std::string_view second);

// What a run of steps did: the carry out, and how many columns it added from the right. Fewer
// than asked means a step met a byte that is not a digit; that step wrote nothing.
struct Run {
    unsigned carry;
    std::size_t done;
};

// Adds the n columns at a and b (b null: a alone, as if b were zeros) into out, right to
// left, from carry c, checking in the same step that every byte is a digit. out may be a.
using Steps = Run (*)(const char* a, const char* b, char* out, std::size_t n, unsigned c);

// Steps wider than a word, taken for runs of `least` columns or more (shorter ones would only
// pay for the set-up); none where the processor has none.
struct WideSteps {
    Steps steps = nullptr;
    std::size_t least = 0;
};

// For a carry of 0 or 1: the wide steps for as many columns as they take, word steps for the
// rest, the sum written over the longer operand when it fits there. Nothing, with both
// operands and carry as they were, when an operand holds anything but digits.
std::optional<std::string> addDigits(std::string& first, std::string& second,
                                     const WideSteps& wide);

// Add with the wide steps given: the fast path where it applies, the column rule otherwise.
// The operands are the caller's copies, which the sum may be written over.
std::string addWith(const WideSteps& wide, std::string& first, std::string& second);

// Each kind of step is written as a template on whether there is a second operand; this makes
// one function of the two.
template <Steps pair, Steps alone>
Run pairOrAlone(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    return b != nullptr ? pair(a, b, out, n, c) : alone(a, b, out, n, c);
}

// Eight columns a step, then one at a time, on every processor: all n columns unless a
// non-digit stops it. The wide steps are built only for their own processor family: the
// AVX-512 steps take every column (256 a step, then 64, then the rest under a mask); the
// others take whole steps only (64 and then 32 columns with AVX2, 16 with NEON) and leave the
// rest to wordSteps.
Run wordSteps(const char* a, const char* b, char* out, std::size_t n, unsigned c);
Run avx2Steps(const char* a, const char* b, char* out, std::size_t n, unsigned c);
Run avx512Steps(const char* a, const char* b, char* out, std::size_t n, unsigned c);
Run neonSteps(const char* a, const char* b, char* out, std::size_t n, unsigned c);

} // namespace detail
} // namespace clockdrift_digits
