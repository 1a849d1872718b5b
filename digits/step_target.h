// SPDX-License-Identifier: MIT
#pragma once

// How a file of wide steps is built. For its own processors: each function compiled for the
// instructions it takes, values kept in vector registers, carries chained through the carry
// flag. In the tests' portable build (CLOCKDRIFT_PORTABLE_STEPS, on SIMDe's intrinsics), plain
// code that any processor runs, so that every kind is tested on every machine. Not installed.

#include <cstdint>

#ifdef CLOCKDRIFT_PORTABLE_STEPS
#define CLOCKDRIFT_TARGET(isa)
#define CLOCKDRIFT_ASM(...)
#else
#define CLOCKDRIFT_TARGET(isa) __attribute__((target(isa)))
// Instructions that GCC would not choose itself; each says what it stands for.
#define CLOCKDRIFT_ASM(...) asm(__VA_ARGS__)
#endif

inline namespace clockdrift_digits {
namespace detail {

// sum + addend + c, c the carry in (0 or 1) and then the carry out: in C++, GCC passes the
// carry from one step to the next through memory.
inline std::uint64_t addCarrying(std::uint64_t sum, std::uint64_t addend, unsigned& c) {
#ifdef CLOCKDRIFT_PORTABLE_STEPS
    const std::uint64_t total = sum + addend + c;
    c = total < sum || (c != 0 && total == sum) ? 1 : 0;
    return total;
#else
    asm("add $-1, %b[c]\n\t" // the carry in (0 or 1), into the carry flag
        "adc %[addend], %[sum]\n\t"
        "setc %b[c]"
        : [sum] "+r"(sum), [c] "+q"(c)
        : [addend] "r"(addend)
        : "cc");
    return sum;
#endif
}

// The same for two words, low and high, as one number of 128 bits.
inline void addCarrying(std::uint64_t& low, std::uint64_t lowAddend, std::uint64_t& high,
                        std::uint64_t highAddend, unsigned& c) {
#ifdef CLOCKDRIFT_PORTABLE_STEPS
    low = addCarrying(low, lowAddend, c);
    high = addCarrying(high, highAddend, c);
#else
    asm("add $-1, %b[c]\n\t"
        "adc %[lowAddend], %[low]\n\t"
        "adc %[highAddend], %[high]\n\t"
        "setc %b[c]"
        : [low] "+r"(low), [high] "+r"(high), [c] "+q"(c)
        : [lowAddend] "r"(lowAddend), [highAddend] "r"(highAddend)
        : "cc");
#endif
}

} // namespace detail
} // namespace clockdrift_digits
