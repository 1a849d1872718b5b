// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstring>

inline namespace clockdrift_digits {
namespace detail {

constexpr std::uint64_t ones = 0x0101010101010101;

// Eight characters as one word, the least significant digit (the rightmost) in the lowest byte.
inline std::uint64_t word(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return __builtin_bswap64(w);
#else
    return w;
#endif
}

// The inverse of word: the lowest byte goes to the rightmost place.
inline void storeWord(char* p, std::uint64_t w) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    std::memcpy(p, &w, sizeof w);
}

} // namespace detail
} // namespace clockdrift_digits
