// SPDX-License-Identifier: MIT
#include "add_bytes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Adds one byte array into another in place, through a kernel picked once at start-up and kept in
// a constant pointer. The vector kernels take whole blocks and hand the remainder to this byte
// loop, which also serves alone where neither vector kernel can run. Sums wrap modulo 256, and no
// carry passes from one byte to the next.
void addBytesScalar(char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = static_cast<char>(a[i] + b[i]);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)

__attribute__((target("avx512f,avx512bw"))) void addBytes512(char* a, const char* b,
                                                             std::size_t n) {
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        // The unaligned load and store let a and b start at any address.
        const __m512i sum = _mm512_add_epi8(_mm512_loadu_si512(a + i), _mm512_loadu_si512(b + i));
        _mm512_storeu_si512(a + i, sum);
    }
    _mm256_zeroupper();
    // With n = 100, one block of 64 is done above and the last 36 bytes go here; below 64, all of
    // them do.
    addBytesScalar(a + i, b + i, n - i);
}

__attribute__((target("avx2"))) void addBytes256(char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i sum =
            _mm256_add_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + i), sum);
    }
    _mm256_zeroupper();
    addBytesScalar(a + i, b + i, n - i);
}

using Kernel = void (*)(char*, const char*, std::size_t);

Kernel widestKernel() {
    // This runs while static objects are being initialised, so the processor data is filled in
    // before it is queried.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f")) {
        return addBytes512;
    }
    return __builtin_cpu_supports("avx2") ? addBytes256 : addBytesScalar;
}

const Kernel widest = widestKernel();

#else

using Kernel = void (*)(char*, const char*, std::size_t);

const Kernel widest = addBytesScalar;

#endif

} // namespace

void addBytes(char* a, const char* b, std::size_t n) {
    widest(a, b, n);
}

const char* addBytesWidth() {
#if defined(__x86_64__) && defined(__GNUC__)
    return widest == addBytes512 ? "AVX-512" : widest == addBytes256 ? "AVX2" : "bytes";
#else
    return "bytes";
#endif
}
