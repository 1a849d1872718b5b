// SPDX-License-Identifier: MIT
// The digit scan on x86-64: 16 bytes a vector, four vectors a step.
#include "entry/byte_span.h"
#include "entry/digit_scan.h"

#include <emmintrin.h>

namespace {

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

} // namespace

std::size_t digitSpan(const char* p, std::size_t n) {
    return span(p, n, Digits{});
}

std::size_t zeroSpan(const char* p, std::size_t n) {
    return span(p, n, Zeros{});
}
