// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

inline namespace clockdrift_digits {
namespace detail {

constexpr std::uint64_t ones = 0x0101010101010101;

// The rightmost of eight characters in the lowest byte, whatever the processor's byte order.
inline std::uint64_t fromRightmost(std::uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) {
        return __builtin_bswap64(w);
    } else {
        return w;
    }
}

// Eight characters as one word, the least significant digit (the rightmost) in the lowest byte.
inline std::uint64_t word(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return fromRightmost(w);
}

// The inverse of word: the lowest byte goes to the rightmost place.
inline void storeWord(char* p, std::uint64_t w) {
    w = fromRightmost(w);
    std::memcpy(p, &w, sizeof w);
}

} // namespace detail
} // namespace clockdrift_digits
