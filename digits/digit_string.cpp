// SPDX-License-Identifier: MIT
#include "digits/digit_string.h"

#include "digits/add_paths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CLOCKDRIFT_AVX2
#endif

int clockdrift_digits::carry = 0;
bool clockdrift_digits::flag = true;

namespace {

int code(char c) {
    return static_cast<signed char>(c);
}

// Column values are computed in 64 bits: a caller may leave carry anywhere in the int range,
// where code + code + carry would overflow an int. The quotient always fits back in an int.
void addColumn(std::string& sum, long long column) {
    sum.push_back(static_cast<char>(48 + column % 10));
    carry = static_cast<int>(column / 10);
}

void addRest(std::string& sum, std::string_view rest) {
    for (auto k = rest.size(); k-- > 0;) {
        addColumn(sum, code(rest[k]) + static_cast<long long>(carry) - 48);
    }
}

constexpr std::uint64_t ones = 0x0101010101010101;

// Columns are checked a chunk at a time just before they are added, while they are in cache.
constexpr std::size_t chunk = 256;

// Eight characters as one word, the least significant digit in the lowest byte.
std::uint64_t word(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return __builtin_bswap64(w);
}

// Adds the n columns at a and b into out, right to left, and returns the carry out; out may be
// a itself. Each byte is made to hold its digit sum plus 246, so a sum of ten or more
// overflows into the next byte exactly as a decimal carry; the bytes that did not overflow
// still have their top bit set and get the 246 taken back. The character codes are added as
// they are, their '0's folded into that bias.
template <bool pair>
unsigned addWords(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
    constexpr std::uint64_t bias = (pair ? 0xF6 - 2 * '0' : 0xF6 - '0') * ones;
    std::size_t k = n;
    for (; k >= 8; k -= 8) {
        std::uint64_t y = 0;
        if constexpr (pair) {
            y = word(b + k - 8);
        }
        std::uint64_t r = 0;
        const bool over = __builtin_add_overflow(word(a + k - 8) + bias, y, &r);
        c = (__builtin_add_overflow(r, c, &r) || over) ? 1 : 0;
        r = __builtin_bswap64(r - ((r >> 7) & ones) * 0xF6 + '0' * ones);
        std::memcpy(out + k - 8, &r, sizeof r);
    }
    for (; k > 0; --k) {
        unsigned s = static_cast<unsigned>(a[k - 1] - '0') + c;
        if constexpr (pair) {
            s += static_cast<unsigned>(b[k - 1] - '0');
        }
        c = s >= 10 ? 1 : 0;
        out[k - 1] = static_cast<char>('0' + s - 10 * c);
    }
    return c;
}

#ifdef CLOCKDRIFT_AVX2
// The 32 bytes in the opposite order.
__attribute__((target("avx2"))) __m256i reverse(__m256i v) {
    const __m256i inLanes = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                             15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, inLanes), 0x4E);
}

// Thirty-two columns per step. The digit sums are put least significant first; a sum above 9
// generates a carry and a sum of 9 passes one on, so one binary addition of those two bit
// masks gives the carry into every column at once, as in a carry-lookahead adder.
template <bool pair>
__attribute__((target("avx2"))) unsigned addVectors(const char* a, const char* b, char* out,
                                                    std::size_t n, unsigned c) {
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                            2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bits = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
    const __m256i nine = _mm256_set1_epi8(9);
    std::size_t k = n;
    for (; k >= 32; k -= 32) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k - 32));
        if constexpr (pair) {
            s = _mm256_add_epi8(s,
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k - 32)));
        }
        s = reverse(_mm256_sub_epi8(s, _mm256_set1_epi8(pair ? 2 * '0' : '0')));
        const auto generate =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(s, nine)));
        const auto reach = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpgt_epi8(s, _mm256_set1_epi8(8))));
        const std::uint64_t sum = std::uint64_t{generate} + reach + c;
        const auto into = static_cast<std::uint32_t>(sum ^ generate ^ reach);
        c = static_cast<unsigned>(sum >> 32);
        // Bit j of into becomes byte j: all ones where a carry comes in.
        __m256i carried = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(into)), spread);
        carried = _mm256_cmpeq_epi8(_mm256_and_si256(carried, bits), bits);
        __m256i t = _mm256_sub_epi8(s, carried);
        t = _mm256_sub_epi8(t, _mm256_and_si256(_mm256_cmpgt_epi8(t, nine), _mm256_set1_epi8(10)));
        t = reverse(_mm256_add_epi8(t, _mm256_set1_epi8('0')));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k - 32), t);
    }
    // The caller runs SSE code: leaving the upper halves dirty would slow every instruction.
    _mm256_zeroupper();
    return addWords<pair>(a, b, out, k, c);
}

bool detectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
#endif

template <bool pair>
unsigned addChunk(const char* a, const char* b, char* out, std::size_t n, unsigned c) {
#ifdef CLOCKDRIFT_AVX2
    if (digits_detail::wideSteps) {
        return addVectors<pair>(a, b, out, n, c);
    }
#endif
    return addWords<pair>(a, b, out, n, c);
}

struct Run {
    unsigned carry;
    std::size_t done; // columns added; fewer than asked when a non-digit turned up
};

// Adds count columns that end just before a, b and out. Stops before the first chunk that
// holds a non-digit, so nothing of that chunk is written.
template <bool pair>
Run addRun(const char* a, const char* b, char* out, std::size_t count, unsigned c) {
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = std::min(chunk, count - done);
        a -= n;
        out -= n;
        if (!digits_detail::allDigits({a, n})) {
            break;
        }
        if constexpr (pair) {
            b -= n;
            if (!digits_detail::allDigits({b, n})) {
                break;
            }
        }
        c = addChunk<pair>(a, b, out, n, c);
        done += n;
    }
    return {c, done};
}

// Undoes the first done columns (from the right) written over a: each was a digit, so the
// operand is the sum less the other operand and the carry-in, column by column.
void restore(std::string& a, std::string_view b, std::size_t done, unsigned c) {
    for (std::size_t k = 0; k < done; ++k) {
        char& digit = a[a.size() - 1 - k];
        int v = (digit - '0') - static_cast<int>(c);
        if (k < b.size()) {
            v -= b[b.size() - 1 - k] - '0';
        }
        c = v < 0 ? 1 : 0;
        digit = static_cast<char>('0' + v + 10 * static_cast<int>(c));
    }
}

// The carry out of the most significant column is settled by the first column from the top
// whose digits do not add up to 9; only a run of nines lets the carry-in through.
unsigned topCarry(std::string_view longer, std::string_view shorter, unsigned c) {
    const std::size_t offset = longer.size() - shorter.size();
    for (std::size_t k = 0; k < longer.size(); ++k) {
        const int s = (longer[k] - '0') + (k >= offset ? shorter[k - offset] - '0' : 0);
        if (s != 9) {
            return s > 9 ? 1 : 0;
        }
    }
    return c;
}

} // namespace

namespace digits_detail {

#ifdef CLOCKDRIFT_AVX2
bool wideSteps = detectAvx2();
#else
bool wideSteps = false;
#endif

std::string addGeneral(std::string_view first, std::string_view second) {
    std::string sum;
    sum.reserve(std::max(first.size(), second.size()) + 1);
    std::size_t i = first.size();
    std::size_t j = second.size();
    for (; i > 0 && j > 0; --i, --j) {
        addColumn(sum,
                  code(first[i - 1]) + code(second[j - 1]) + static_cast<long long>(carry) - 96);
    }
    addRest(sum, first.substr(0, i));
    addRest(sum, second.substr(0, j));
    if (carry != 0 && flag) {
        // Only the low 8 bits of 48 + carry make the character.
        sum.push_back(static_cast<char>(static_cast<unsigned char>((48LL + carry) & 0xFF)));
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

std::optional<std::string> addDigits(std::string& first, std::string& second) {
    // Column sums commute, so the longer operand can always be the one with columns left over.
    std::string& a = first.size() >= second.size() ? first : second;
    const std::string& b = &a == &first ? second : first;
    if (a.empty()) {
        return std::string(carry != 0 && flag ? "1" : "");
    }
    const auto c = static_cast<unsigned>(carry);
    // Without a new leading digit the sum fits in the longer operand, which is ours to
    // overwrite; with one, it gets a buffer of its own, the 1 already in place.
    std::string lead;
    if (topCarry(a, b, c) != 0 && flag) {
        lead.assign(a.size() + 1, '1');
    }
    std::string& sum = lead.empty() ? a : lead;
    char* const end = sum.data() + sum.size();
    const char* const aEnd = a.data() + a.size();
    const Run low = addRun<true>(aEnd, b.data() + b.size(), end, b.size(), c);
    Run high{low.carry, 0};
    if (low.done == b.size()) {
        high =
            addRun<false>(aEnd - b.size(), nullptr, end - b.size(), a.size() - b.size(), low.carry);
    }
    if (low.done + high.done < a.size()) {
        if (&sum == &a) {
            restore(a, b, low.done + high.done, c);
        }
        return std::nullopt;
    }
    carry = static_cast<int>(high.carry);
    // sum may be the caller's operand, not a local: without the move it would be copied.
    // cppcheck-suppress returnStdMoveLocal
    return std::move(sum);
}

bool allDigits(std::string_view text) {
    std::size_t i = 0;
    bool digits = true;
#ifdef __SSE2__
    // Sixteen at a time: a byte less '0' is a digit exactly when it is at most 9 unsigned.
    __m128i most = _mm_setzero_si128();
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        most = _mm_max_epu8(most, _mm_sub_epi8(v, _mm_set1_epi8('0')));
    }
    digits =
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(most, _mm_set1_epi8(9)), most)) == 0xFFFF;
#endif
    // A digit less '0' is at most 9: neither it nor it plus 0x76 reaches the top bit of its
    // byte. A byte below '0' borrows, which leaves the top bit set in that byte too.
    std::uint64_t seen = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + i, sizeof w);
        const std::uint64_t t = w - '0' * ones;
        seen |= t | (t + 0x76 * ones);
    }
    digits = digits && (seen & (0x80 * ones)) == 0;
    for (; i < text.size(); ++i) {
        digits = digits && static_cast<unsigned char>(text[i]) - unsigned{'0'} <= 9;
    }
    return digits;
}

} // namespace digits_detail

std::string clockdrift_digits::Add(std::string first, std::string second) {
    using namespace digits_detail;
    if (carry == 0 || carry == 1) {
        if (auto sum = addDigits(first, second)) {
            return std::move(*sum);
        }
    }
    return addGeneral(first, second);
}

int clockdrift_digits::toInt(std::string text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    // The magnitude stops growing just past the largest an int can take, so no run of digits
    // can overflow it.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), limit + 1);
    }
    if (i == firstDigit || magnitude > (negative ? limit : limit - 1)) {
        return 0;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
