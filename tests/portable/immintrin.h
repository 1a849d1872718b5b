// SPDX-License-Identifier: MIT
#pragma once

// The AVX2 and AVX-512 intrinsics as SIMDe implements them, in portable code that any
// processor runs: the step files find this in place of the compiler's header when they are
// built a second time for the tests (tests/portable/CMakeLists.txt).

#include <simde/x86/avx512.h>

// What a SIMDe version may lack: Debian 12's 0.7.4 has no mask type of the compiler's name
// (later ones have, but as unsigned long long, where their functions take uint64_t: the step
// files take SIMDe's own), nothing to clear the upper halves of registers it does not have, and
// no masked byte load and store: each of these is the masked bytes alone, as the instruction
// has them, others neither read nor written.
// They bear the compiler's own names, reserved to it, as this header stands in for its own.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
#define __mmask64 simde__mmask64
#ifndef _mm256_zeroupper
inline void _mm256_zeroupper() {}
#endif
#ifndef _mm512_mask_loadu_epi8
inline simde__m512i _mm512_mask_loadu_epi8(simde__m512i src, simde__mmask64 k, const void* p) {
    simde__m512i_private v = simde__m512i_to_private(src);
    for (int i = 0; i < 64; ++i) {
        if (((k >> i) & 1) != 0) {
            v.i8[i] = static_cast<const int8_t*>(p)[i];
        }
    }
    return simde__m512i_from_private(v);
}
#endif
#ifndef _mm512_mask_storeu_epi8
inline void _mm512_mask_storeu_epi8(void* p, simde__mmask64 k, simde__m512i a) {
    const simde__m512i_private v = simde__m512i_to_private(a);
    for (int i = 0; i < 64; ++i) {
        if (((k >> i) & 1) != 0) {
            static_cast<int8_t*>(p)[i] = v.i8[i];
        }
    }
}
#endif
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
