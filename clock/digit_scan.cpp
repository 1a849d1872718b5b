// SPDX-License-Identifier: MIT
#include "clock/digit_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The bytes from at on that the vector steps left, one at a time.
template <typename Keep>
std::size_t byteSpan(const char* p, std::size_t n, std::size_t at, Keep keep) {
    while (at < n && keep(p[at])) {
        ++at;
    }
    return at;
}

#if defined(__SSE2__)

// Shifted by 80, the digits '0' to '9' become the ten least signed bytes, -128 to -119, and
// every other byte lies above them: one addition and one signed compare tell a digit.
struct Digits {
    __m128i shift = _mm_set1_epi8(80);
    __m128i limit = _mm_set1_epi8(-118);
    __m128i operator()(__m128i v) const { return _mm_cmplt_epi8(_mm_add_epi8(v, shift), limit); }
    bool operator()(char c) const { return isDigit(c); }
};

struct Zeros {
    __m128i zero = _mm_set1_epi8('0');
    __m128i operator()(__m128i v) const { return _mm_cmpeq_epi8(v, zero); }
    bool operator()(char c) const { return c == '0'; }
};

__m128i load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

unsigned mask(__m128i kept) {
    return static_cast<unsigned>(_mm_movemask_epi8(kept));
}

// 64 bytes a step while all are kept, then 16, then one at a time; a step that meets a byte
// not kept says where it is.
template <typename Keep> std::size_t span(const char* p, std::size_t n, Keep keep) {
    std::size_t at = 0;
    for (; at + 64 <= n; at += 64) {
        const __m128i a = keep(load(p + at));
        const __m128i b = keep(load(p + at + 16));
        const __m128i c = keep(load(p + at + 32));
        const __m128i d = keep(load(p + at + 48));
        if (mask(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))) != 0xFFFF) {
            break;
        }
    }
    for (; at + 16 <= n; at += 16) {
        const unsigned kept = mask(keep(load(p + at)));
        if (kept != 0xFFFF) {
            return at + static_cast<std::size_t>(__builtin_ctz(~kept));
        }
    }
    return byteSpan(p, n, at, [&keep](char c) { return keep(c); });
}

#elif defined(__aarch64__)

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

#else

constexpr std::uint64_t ones = 0x0101010101010101;

// Whether all eight bytes are digits: a digit less '0' is at most 9, so neither it nor it
// plus 0x76 reaches the top bit of its byte; a byte below '0' borrows, which leaves the top
// bit set in that byte too.
struct Digits {
    bool operator()(std::uint64_t w) const {
        const std::uint64_t t = w - '0' * ones;
        return ((t | (t + 0x76 * ones)) & (0x80 * ones)) == 0;
    }
    bool operator()(char c) const { return isDigit(c); }
};

struct Zeros {
    bool operator()(std::uint64_t w) const { return w == '0' * ones; }
    bool operator()(char c) const { return c == '0'; }
};

// Eight bytes a step while all are kept; the word that holds a byte not kept is taken again
// one byte at a time. Byte order does not matter: a word is kept whole or not at all.
template <typename Keep> std::size_t span(const char* p, std::size_t n, Keep keep) {
    std::size_t at = 0;
    for (; at + 8 <= n; at += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + at, sizeof w);
        if (!keep(w)) {
            break;
        }
    }
    return byteSpan(p, n, at, [&keep](char c) { return keep(c); });
}

#endif

} // namespace

std::size_t digitSpan(const char* p, std::size_t n) {
    return span(p, n, Digits{});
}

std::size_t zeroSpan(const char* p, std::size_t n) {
    return span(p, n, Zeros{});
}
