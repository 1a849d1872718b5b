// SPDX-License-Identifier: MIT
// The digit scan on aarch64: 16 bytes a vector.
#include "entry/byte_span.h"
#include "entry/digit_scan.h"

#include <arm_neon.h>
#include <cstdint>

namespace {

struct Digits {
    uint8x16_t zero = vdupq_n_u8('0');
    uint8x16_t nine = vdupq_n_u8(9);
    uint8x16_t operator()(uint8x16_t v) const { return vcleq_u8(vsubq_u8(v, zero), nine); }
    bool operator()(char c) const { return isDigit(c); }
};

struct Zeros {
    uint8x16_t zero = vdupq_n_u8('0');
    uint8x16_t operator()(uint8x16_t v) const { return vceqq_u8(v, zero); }
    bool operator()(char c) const { return c == '0'; }
};

// 16 bytes a step while all are kept; the step that meets a byte not kept is taken again one
// byte at a time.
template <typename Keep> std::size_t span(const char* p, std::size_t n, Keep keep) {
    std::size_t at = 0;
    for (; at + 16 <= n; at += 16) {
        if (vminvq_u8(keep(vld1q_u8(reinterpret_cast<const std::uint8_t*>(p + at)))) != 0xFF) {
            break;
        }
    }
    return byteSpan(p, n, at, [&keep](char c) { return keep(c); });
}

} // namespace

std::size_t digitSpan(const char* p, std::size_t n) {
    return span(p, n, Digits{});
}

std::size_t zeroSpan(const char* p, std::size_t n) {
    return span(p, n, Zeros{});
}
