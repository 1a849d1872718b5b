// SPDX-License-Identifier: MIT
// Eight columns per step in plain 64-bit words, for every processor.
#include "digits/add_paths.h"
#include "digits/word.h"

#include <cstdint>

inline namespace clockdrift_digits {
namespace detail {
namespace {

// Whether all eight bytes of w are digits: a digit less '0' is at most 9, so neither it nor it
// plus 0x76 reaches the top bit of its byte; a byte below '0' borrows, which leaves the top
// bit set in that byte too.
bool digitsOnly(std::uint64_t w) {
    const std::uint64_t t = w - '0' * ones;
    return ((t | (t + 0x76 * ones)) & (0x80 * ones)) == 0;
}

// Each byte is made to hold its digit sum plus 246, so a sum of ten or more overflows into the
// next byte exactly as a decimal carry; the bytes that did not overflow still have their top
// bit set and get the 246 taken back. The character codes are added as they are, their '0's
// folded into that bias.
template <bool pair> Run steps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    constexpr std::uint64_t bias = (pair ? 0xF6 - 2 * '0' : 0xF6 - '0') * ones;
    std::size_t k = n;
    for (; k >= 8; k -= 8) {
        const std::uint64_t x = word(a + k - 8);
        const std::uint64_t y = pair ? word(b + k - 8) : '0' * ones;
        if (!digitsOnly(x) || !digitsOnly(y)) {
            return {c, n - k};
        }
        std::uint64_t r = 0;
        const bool over = __builtin_add_overflow(x + bias, pair ? y : 0, &r);
        c = (__builtin_add_overflow(r, c, &r) || over) ? 1 : 0;
        storeWord(out + k - 8, r - ((r >> 7) & ones) * 0xF6 + '0' * ones);
    }
    for (; k > 0; --k) {
        const unsigned x = static_cast<unsigned char>(a[k - 1]) - unsigned{'0'};
        const unsigned y = pair ? static_cast<unsigned char>(b[k - 1]) - unsigned{'0'} : 0;
        if (x > 9 || y > 9) {
            return {c, n - k};
        }
        const unsigned s = x + y + c;
        c = s >= 10 ? 1 : 0;
        out[k - 1] = static_cast<char>('0' + s - 10 * c);
    }
    return {c, n};
}

} // namespace

Run wordSteps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    return pairOrAlone<steps<true>, steps<false>>(a, b, out, n, c);
}

} // namespace detail
} // namespace clockdrift_digits
