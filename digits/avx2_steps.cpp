// SPDX-License-Identifier: MIT
// Sixty-four columns a step, in two blocks of 32, with AVX2, on x86-64 processors that have it.
#include "digits/add_paths.h"
#include "digits/step_target.h"

#include <cstdint>
#include <immintrin.h>

inline namespace clockdrift_digits {
namespace detail {
namespace {

#define CLOCKDRIFT_AVX2 CLOCKDRIFT_TARGET("avx2")

// Each 16-byte half in the opposite order, the halves left in place: reversing the halves as
// well would cost a lane-crossing shuffle more, where rotating the 32-bit masks by 16 costs
// almost nothing.
CLOCKDRIFT_AVX2 __m256i reverseHalves(__m256i v) {
    const __m256i inLanes = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                             15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm256_shuffle_epi8(v, inLanes);
}

std::uint32_t rotate16(std::uint32_t m) {
    return m << 16 | m >> 16;
}

CLOCKDRIFT_AVX2 __m256i load(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Whether all 32 values (characters less '0') are at most 9, taken as unsigned bytes: a byte
// that is not a digit comes out above 9.
CLOCKDRIFT_AVX2 bool digitsOnly(__m256i values, __m256i nine) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(values, nine), nine)) == -1;
}

// The constants of a step, kept in registers: GCC would otherwise build some anew in every
// step from a general register, with the shuffle unit that the step itself is short of.
struct Constants {
    __m256i spread;
    __m256i spreadHigh;
    __m256i bits;
    __m256i eight;
    __m256i nine;
    __m256i ten;
    __m256i zeroChar;
};

CLOCKDRIFT_AVX2 Constants constants() {
    // Byte m of a block is column 31 - m: it takes bit 31 - m of the block's carries, which
    // is bit 7 - m % 8 of their byte 3 - m / 8; the upper block of a step finds its carries
    // four bytes further on.
    Constants k{_mm256_setr_epi8(3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1,
                                 1, 1, 0, 0, 0, 0, 0, 0, 0, 0),
                _mm256_setr_epi8(7, 7, 7, 7, 7, 7, 7, 7, 6, 6, 6, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5,
                                 5, 5, 4, 4, 4, 4, 4, 4, 4, 4),
                _mm256_set1_epi64x(0x0102040810204080),
                _mm256_set1_epi8(8),
                _mm256_set1_epi8(9),
                _mm256_set1_epi8(10),
                _mm256_set1_epi8('0')};
    CLOCKDRIFT_ASM("" : "+x"(k.eight), "+x"(k.nine), "+x"(k.ten), "+x"(k.zeroChar));
    return k;
}

// 32 columns' digit sums in the order of the text, and the columns whose sum generates a
// carry (above 9) and those a carry reaches through (above 8), one bit a column with the least
// significant column in bit 0. Only the masks need the columns reversed; the sums keep their
// order, so the digits need no reversing on the way out.
struct Block {
    __m256i sums;
    std::uint32_t generate;
    std::uint32_t reach;
};

CLOCKDRIFT_AVX2 Block block(__m256i x, __m256i y, const Constants& k) {
    const __m256i s = _mm256_add_epi8(x, y);
    const __m256i reversed = reverseHalves(s);
    return {s,
            rotate16(static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpgt_epi8(reversed, k.nine)))),
            rotate16(static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpgt_epi8(reversed, k.eight))))};
}

// The carries into 64 columns (bit j for column j) in every quadword. Broadcast from memory,
// which takes a load rather than the shuffle unit again (compilers move it through a vector
// register when left to themselves).
CLOCKDRIFT_AVX2 __m256i broadcast(std::uint64_t into) {
    __m256i all = _mm256_set1_epi64x(static_cast<long long>(into));
    CLOCKDRIFT_ASM("vpbroadcastq %1, %0" : "=x"(all) : "m"(into));
    return all;
}

// The block's digits stored, given the carries into its columns: spread picks its 32 bits.
CLOCKDRIFT_AVX2 void store(char* out, const Block& b, __m256i into, __m256i spread,
                           const Constants& k) {
    // Bit j of the block's carries becomes byte 31 - j: all ones where a carry comes in.
    const __m256i carried =
        _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(into, spread), k.bits), k.bits);
    // A column of 10 or more keeps t - 10; below 10, t - 10 wraps to 246 or more and t stays.
    __m256i t = _mm256_sub_epi8(b.sums, carried);
    t = _mm256_min_epu8(t, _mm256_sub_epi8(t, k.ten));
    t = _mm256_add_epi8(t, k.zeroChar);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), t);
}

template <bool pair>
CLOCKDRIFT_AVX2 __m256i operand(const char* p, std::size_t at, const Constants& k) {
    return pair ? _mm256_sub_epi8(load(p + at), k.zeroChar) : _mm256_setzero_si256();
}

// A sum above 9 generates a carry and a sum of 9 passes one on, so one binary addition of the
// two bit masks gives the carry into every column at once, as in a carry-lookahead adder: 64
// columns a step, then at most one step of 32.
template <bool pair>
CLOCKDRIFT_AVX2 Run steps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    const Constants k = constants();
    std::size_t left = n;
    for (; left >= 64; left -= 64) {
        const __m256i xLow = operand<true>(a, left - 32, k);
        const __m256i yLow = operand<pair>(b, left - 32, k);
        const __m256i xHigh = operand<true>(a, left - 64, k);
        const __m256i yHigh = operand<pair>(b, left - 64, k);
        if (!digitsOnly(_mm256_max_epu8(_mm256_max_epu8(xLow, yLow), _mm256_max_epu8(xHigh, yHigh)),
                        k.nine)) {
            break;
        }
        const Block low = block(xLow, yLow, k);
        const Block high = block(xHigh, yHigh, k);
        const std::uint64_t generate = std::uint64_t{high.generate} << 32 | low.generate;
        const std::uint64_t reach = std::uint64_t{high.reach} << 32 | low.reach;
        std::uint64_t sum = 0;
        const bool over = __builtin_add_overflow(generate, reach, &sum);
        c = (__builtin_add_overflow(sum, std::uint64_t{c}, &sum) || over) ? 1 : 0;
        const __m256i into = broadcast(sum ^ generate ^ reach);
        store(out + left - 32, low, into, k.spread, k);
        store(out + left - 64, high, into, k.spreadHigh, k);
    }
    if (left >= 32) {
        const __m256i x = operand<true>(a, left - 32, k);
        const __m256i y = operand<pair>(b, left - 32, k);
        if (digitsOnly(_mm256_max_epu8(x, y), k.nine)) {
            const Block one = block(x, y, k);
            const std::uint64_t sum = std::uint64_t{one.generate} + one.reach + c;
            store(out + left - 32, one, broadcast(sum ^ one.generate ^ one.reach), k.spread, k);
            c = static_cast<unsigned>(sum >> 32);
            left -= 32;
        }
    }
    // The caller runs SSE code: leaving the upper halves dirty would slow every instruction.
    _mm256_zeroupper();
    return {c, n - left};
}

} // namespace

Run avx2Steps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    return pairOrAlone<steps<true>, steps<false>>(a, b, out, n, c);
}

} // namespace detail
} // namespace clockdrift_digits
