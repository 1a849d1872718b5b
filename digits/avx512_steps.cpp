// SPDX-License-Identifier: MIT
// 256 columns a step, in four blocks of 64, with AVX-512 (F, BW and VBMI), on x86-64 processors
// that have it; then blocks of 64, then one block of what is left, read and written under a
// mask. Every column is taken unless a byte that is not a digit stops a block.
#include "digits/add_paths.h"
#include "digits/step_target.h"

#include <cstdint>
#include <immintrin.h>

inline namespace clockdrift_digits {
namespace detail {
namespace {

#define CLOCKDRIFT_AVX512 CLOCKDRIFT_TARGET("avx512f,avx512bw,avx512vbmi")

struct Constants {
    __m512i reversed; // byte j from byte 63 - j
    __m512i one;
    __m512i eight; // '8'
    __m512i nine;  // '9'
    __m512i ten;
    __m512i zeroChar;
};

CLOCKDRIFT_AVX512 Constants constants() {
    return {_mm512_set_epi64(0x0001020304050607, 0x08090A0B0C0D0E0F, 0x1011121314151617,
                             0x18191A1B1C1D1E1F, 0x2021222324252627, 0x28292A2B2C2D2E2F,
                             0x3031323334353637, 0x38393A3B3C3D3E3F),
            _mm512_set1_epi8(1),
            _mm512_set1_epi8('8'),
            _mm512_set1_epi8('9'),
            _mm512_set1_epi8(10),
            _mm512_set1_epi8('0')};
}

// The bytes of v in the order given. (The unmasked permute reads an undefined vector that
// GCC 12 warns of; with every byte selected the masked one is the same instruction.)
CLOCKDRIFT_AVX512 __m512i permute(__m512i v, __m512i order) {
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, v);
}

// One block of 64 columns: the first operand's characters and the second operand's values
// (zero without one). Their sums are characters too, '0' plus the column's digit sum.
struct Operands {
    __m512i x;
    __m512i y;
};

template <bool pair>
CLOCKDRIFT_AVX512 Operands block(const char* a, const char* b, std::size_t at, const Constants& k) {
    return {_mm512_loadu_si512(a + at),
            pair ? _mm512_sub_epi8(_mm512_loadu_si512(b + at), k.zeroChar)
                 : _mm512_setzero_si512()};
}

// The last columns, fewer than 64, in the low bytes of a block as they lie in the text; the
// bytes above them, not read, count as zeros.
template <bool pair>
CLOCKDRIFT_AVX512 Operands lastBlock(const char* a, const char* b, __mmask64 columns,
                                     const Constants& k) {
    return {_mm512_mask_loadu_epi8(k.zeroChar, columns, a),
            pair ? _mm512_sub_epi8(_mm512_mask_loadu_epi8(k.zeroChar, columns, b), k.zeroChar)
                 : _mm512_setzero_si512()};
}

// For the last block, where column j is byte left - 1 - j; the bytes above left, zeros,
// come out at the top (the permute takes the index modulo 64). It undoes itself on the
// columns there are.
CLOCKDRIFT_AVX512 __m512i lastOrder(std::size_t left) {
    const __m512i counting = _mm512_set_epi64(
        0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928, 0x2726252423222120,
        0x1F1E1D1C1B1A1918, 0x1716151413121110, 0x0F0E0D0C0B0A0908, 0x0706050403020100);
    return _mm512_sub_epi8(_mm512_set1_epi8(static_cast<char>(left - 1)), counting);
}

// The largest value among the block's columns of both operands: above 9 where a byte is not
// a digit.
CLOCKDRIFT_AVX512 __m512i largest(const Operands& o, const Constants& k) {
    return _mm512_max_epu8(_mm512_sub_epi8(o.x, k.zeroChar), o.y);
}

CLOCKDRIFT_AVX512 bool digitsOnly(__m512i largest) {
    return _mm512_cmpgt_epu8_mask(largest, _mm512_set1_epi8(9)) == 0;
}

// The block's sums, least significant column first, so that bit j of a compare's mask is
// column j; and the columns whose sum generates a carry (above '9') and those a carry reaches
// through (above '8').
struct Sums {
    __m512i sums;
    std::uint64_t generate;
    std::uint64_t reach;
};

CLOCKDRIFT_AVX512 Sums sums(const Operands& o, __m512i order, const Constants& k) {
    const __m512i s = permute(_mm512_add_epi8(o.x, o.y), order);
    return {s, _mm512_cmpgt_epu8_mask(s, k.nine), _mm512_cmpgt_epu8_mask(s, k.eight)};
}

// The block's digits in the order of the text: each column's sum plus the carry into it, less
// ten where that passes '9'. (Taking the carries out of the columns from the carry bits
// instead would cost one more move from a general register to a mask, the slowest part of a
// step.)
CLOCKDRIFT_AVX512 __m512i digits(const Sums& s, std::uint64_t into, __m512i order,
                                 const Constants& k) {
    const __m512i carried = _mm512_mask_add_epi8(s.sums, into, s.sums, k.one);
    const __m512i d =
        _mm512_mask_sub_epi8(carried, _mm512_cmpgt_epu8_mask(carried, k.nine), carried, k.ten);
    return permute(d, order);
}

// One binary addition of the two bit masks gives the carry into every column at once, as in a
// carry-lookahead adder: the generate mask plus the reach mask plus the carry in, less both
// masks. The additions take the carry in and leave the carry out in c.
std::uint64_t carriesInto(const Sums& s, unsigned& c) {
    return addCarrying(s.generate, s.reach, c) ^ s.generate ^ s.reach;
}

// The same for two blocks, low and high, as one number of 128 bits.
void carriesInto(const Sums& low, const Sums& high, std::uint64_t& lowInto, std::uint64_t& highInto,
                 unsigned& c) {
    std::uint64_t lowSum = low.generate;
    std::uint64_t highSum = high.generate;
    addCarrying(lowSum, low.reach, highSum, high.reach, c);
    lowInto = lowSum ^ low.generate ^ low.reach;
    highInto = highSum ^ high.generate ^ high.reach;
}

template <bool pair>
CLOCKDRIFT_AVX512 std::size_t steps256(const char* a, const char* b, char* out, std::size_t left,
                                       unsigned& c, const Constants& k) {
    for (; left >= 256; left -= 256) {
        const Operands o0 = block<pair>(a, b, left - 64, k);
        const Operands o1 = block<pair>(a, b, left - 128, k);
        const Operands o2 = block<pair>(a, b, left - 192, k);
        const Operands o3 = block<pair>(a, b, left - 256, k);
        if (!digitsOnly(_mm512_max_epu8(_mm512_max_epu8(largest(o0, k), largest(o1, k)),
                                        _mm512_max_epu8(largest(o2, k), largest(o3, k))))) {
            break;
        }
        const Sums s0 = sums(o0, k.reversed, k);
        const Sums s1 = sums(o1, k.reversed, k);
        const Sums s2 = sums(o2, k.reversed, k);
        const Sums s3 = sums(o3, k.reversed, k);
        std::uint64_t into0 = 0;
        std::uint64_t into1 = 0;
        std::uint64_t into2 = 0;
        std::uint64_t into3 = 0;
        carriesInto(s0, s1, into0, into1, c);
        carriesInto(s2, s3, into2, into3, c);
        _mm512_storeu_si512(out + left - 64, digits(s0, into0, k.reversed, k));
        _mm512_storeu_si512(out + left - 128, digits(s1, into1, k.reversed, k));
        _mm512_storeu_si512(out + left - 192, digits(s2, into2, k.reversed, k));
        _mm512_storeu_si512(out + left - 256, digits(s3, into3, k.reversed, k));
    }
    return left;
}

template <bool pair>
CLOCKDRIFT_AVX512 Run steps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    Constants k = constants();
    // Kept in a register: GCC would otherwise build ten anew in every step from a general
    // register, through the unit that also moves the masks, which the steps are short of.
    CLOCKDRIFT_ASM("" : "+v"(k.ten));
    std::size_t left = steps256<pair>(a, b, out, n, c, k);
    for (; left >= 64; left -= 64) {
        const Operands o = block<pair>(a, b, left - 64, k);
        if (!digitsOnly(largest(o, k))) {
            break;
        }
        const Sums s = sums(o, k.reversed, k);
        _mm512_storeu_si512(out + left - 64, digits(s, carriesInto(s, c), k.reversed, k));
    }
    if (left > 0 && left < 64) {
        const __mmask64 columns = ~(~std::uint64_t{0} << left);
        const Operands o = lastBlock<pair>(a, b, columns, k);
        if (digitsOnly(largest(o, k))) {
            const __m512i order = lastOrder(left);
            const Sums s = sums(o, order, k);
            // No carry leaves the block, whose top columns are zeros: the carry out of the
            // last column is the carry into the first one not there.
            const std::uint64_t into = carriesInto(s, c);
            c = static_cast<unsigned>(into >> left) & 1;
            _mm512_mask_storeu_epi8(out, columns, digits(s, into, order, k));
            left = 0;
        }
    }
    // The caller runs SSE code: leaving the upper halves dirty would slow every instruction.
    _mm256_zeroupper();
    return {c, n - left};
}

} // namespace

Run avx512Steps(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    return pairOrAlone<steps<true>, steps<false>>(a, b, out, n, c);
}

} // namespace detail
} // namespace clockdrift_digits
