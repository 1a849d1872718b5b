// SPDX-License-Identifier: MIT
// Sixteen columns per step with NEON, which every aarch64 processor has.
#include "digits/add_paths.h"

#include <arm_neon.h>
#include <cstdint>

inline namespace clockdrift_digits {
namespace detail {
namespace {

// The 16 bytes in the opposite order.
uint8x16_t reverse(uint8x16_t v) {
    const uint8x16_t halves = vrev64q_u8(v);
    return vextq_u8(halves, halves, 8);
}

// One bit for each byte that is all ones, byte j to bit j.
unsigned mask(uint8x16_t lanes) {
    const uint8x16_t bits = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t picked = vandq_u8(lanes, bits);
    return vaddv_u8(vget_low_u8(picked)) | unsigned{vaddv_u8(vget_high_u8(picked))} << 8;
}

// The digit sums are put least significant first; a sum above 9 generates a carry and a sum of
// 9 passes one on, so one binary addition of those two bit masks gives the carry into every
// column at once, as in a carry-lookahead adder.
template <bool pair> Run steps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    const uint8x16_t zeroChar = vdupq_n_u8('0');
    const uint8x16_t nine = vdupq_n_u8(9);
    const uint8x16_t bits = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    std::size_t k = n;
    for (; k >= 16; k -= 16) {
        const uint8x16_t x =
            vsubq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(a + k - 16)), zeroChar);
        const uint8x16_t y =
            pair ? vsubq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(b + k - 16)), zeroChar)
                 : vdupq_n_u8(0);
        if (vmaxvq_u8(vmaxq_u8(x, y)) > 9) {
            break;
        }
        const uint8x16_t s = reverse(vaddq_u8(x, y));
        const unsigned generate = mask(vcgtq_u8(s, nine));
        const unsigned reach = mask(vcgeq_u8(s, nine));
        const unsigned sum = generate + reach + c;
        const unsigned into = sum ^ generate ^ reach;
        c = sum >> 16;
        // Bit j of into becomes byte j: one where a carry comes in.
        const uint8x16_t spread = vcombine_u8(vdup_n_u8(static_cast<std::uint8_t>(into)),
                                              vdup_n_u8(static_cast<std::uint8_t>(into >> 8)));
        const uint8x16_t carried = vshrq_n_u8(vtstq_u8(spread, bits), 7);
        uint8x16_t t = vaddq_u8(s, carried);
        t = vsubq_u8(t, vandq_u8(vcgtq_u8(t, nine), vdupq_n_u8(10)));
        vst1q_u8(reinterpret_cast<std::uint8_t*>(out + k - 16), reverse(vaddq_u8(t, zeroChar)));
    }
    return {c, n - k};
}

} // namespace

Run neonSteps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    return pairOrAlone<steps<true>, steps<false>>(a, b, out, n, c);
}

} // namespace detail
} // namespace clockdrift_digits
