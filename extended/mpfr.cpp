// SPDX-License-Identifier: MIT
// The extended operations computed by MPFR, bit for bit as the x87 unit computes them: 64-bit
// precision, the x87 exponent range, subnormals, one rounding to nearest per operation.
#include "extended/backend.h"

#include <bit>
#include <mpfr.h>

namespace {

constexpr mpfr_prec_t precision = 64;
// MPFR writes values as 0.1xxx × 2^e, one above IEEE's 1.xxx × 2^(e-1): the largest finite
// value (2 - 2^-63) × 2^16383 has e = 16384, the least subnormal 2^(1 - 16383 - 63) has
// e = -16444.
constexpr mpfr_exp_t emax = x87::bias + 1;
constexpr mpfr_exp_t emin = 1 - x87::bias - (precision - 1) + 1;
static_assert(emax == 16384 && emin == -16444);

// The exponent range and the flags are settings of the whole thread: while one of these
// lives the extended range is in force, and the caller's settings come back when it goes, so
// other users of MPFR in the process see no change.
struct ExtendedRange {
    mpfr_exp_t callerEmin = mpfr_get_emin();
    mpfr_exp_t callerEmax = mpfr_get_emax();
    mpfr_flags_t callerFlags = mpfr_flags_save();

    // Both bounds lie within what MPFR allows, so neither setting can fail.
    ExtendedRange() {
        (void)mpfr_set_emin(emin);
        (void)mpfr_set_emax(emax);
    }
    ~ExtendedRange() {
        (void)mpfr_set_emin(callerEmin);
        (void)mpfr_set_emax(callerEmax);
        mpfr_flags_restore(callerFlags, MPFR_FLAGS_ALL);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;
};

// A number's significand and exponent are read and set in place through MPFR's custom
// interface, which its header defines without calls into the library: the value is
// 0.d[k-1]...d[0] × 2^exp in k limbs, least significant first, the top bit of d[k-1] set.
// Sixty-four bits fill one limb, or two, exactly. (Shifts below are taken modulo 64, so that
// with one limb none is by 64.)
constexpr int limbBits = GMP_NUMB_BITS;
static_assert(GMP_NAIL_BITS == 0 && precision % limbBits == 0);
constexpr int limbCount = precision / limbBits;

std::uint64_t significandOf(mpfr_srcptr r) {
    const auto* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(r));
    std::uint64_t m = 0;
    for (int k = limbCount - 1; k >= 0; --k) {
        m = m << (limbBits % 64) | limbs[k];
    }
    return m;
}

// Exact: every extended value has at most 64 significant bits and lies in the range.
void load(mpfr_ptr r, Extended x) {
    const int sign = isNegative(x) ? -1 : 1;
    auto* limbs = static_cast<mp_limb_t*>(mpfr_custom_get_significand(r));
    if (isInfinite(x) || isNan(x) || x.significand == 0) {
        const int kind = isInfinite(x) ? MPFR_INF_KIND : isNan(x) ? MPFR_NAN_KIND : MPFR_ZERO_KIND;
        mpfr_custom_init_set(r, sign * kind, 0, precision, limbs);
        return;
    }
    // A subnormal (biased exponent 0) has the least normal's scale: its significand is
    // shifted up until its leading bit is the top one, and the exponent down as far.
    const int biased = biasedExponent(x);
    const int shift = std::countl_zero(x.significand);
    const std::uint64_t m = x.significand << shift;
    for (int k = 0; k < limbCount; ++k) {
        limbs[k] = static_cast<mp_limb_t>(m >> (k * limbBits % 64));
    }
    const mpfr_exp_t exponent = (biased == 0 ? 1 : biased) - x87::bias + 1 - shift;
    mpfr_custom_init_set(r, sign * MPFR_REGULAR_KIND, exponent, precision, limbs);
}

Extended store(mpfr_srcptr r) {
    const bool negative = mpfr_signbit(r) != 0;
    if (mpfr_nan_p(r) != 0) {
        // The x87 unit's own NaN for an invalid operation; MPFR keeps no payload.
        return makeExtended(true, x87::exponentMask, x87::integerBit | x87::integerBit >> 1);
    }
    if (mpfr_inf_p(r) != 0) {
        return infinity(negative);
    }
    if (mpfr_zero_p(r) != 0) {
        return zero(negative);
    }
    // r is 0.1xxx × 2^e: the biased exponent is e - 1 + bias, or 0 for a subnormal, whose
    // significand is then shifted down to the least normal's scale (the bits shifted out are
    // zeros: the value was rounded to a subnormal).
    const long biased = mpfr_custom_get_exp(r) - 1 + x87::bias;
    const std::uint64_t m = significandOf(r);
    if (biased >= 1) {
        return makeExtended(negative, static_cast<int>(biased), m);
    }
    return makeExtended(negative, 0, m >> (1 - biased));
}

// Runs one MPFR operation into a result of the extended format: rounded once in the extended
// range, then rounded again as a subnormal if it is one, from the first rounding's direction
// (the ternary value), which makes the pair a single correct rounding.
template <typename Operation> Extended rounded(Operation operation) {
    const ExtendedRange range;
    MPFR_DECL_INIT(r, precision);
    const int ternary = operation(r);
    mpfr_subnormalize(r, ternary, MPFR_RNDN);
    return store(r);
}

template <typename Operation> Extended binary(Extended a, Extended b, Operation operation) {
    return rounded([&](mpfr_ptr r) {
        MPFR_DECL_INIT(x, precision);
        MPFR_DECL_INIT(y, precision);
        load(x, a);
        load(y, b);
        return operation(r, x, y, MPFR_RNDN);
    });
}

template <typename Operation> Extended withInteger(Extended a, Operation operation) {
    return rounded([&](mpfr_ptr r) {
        MPFR_DECL_INIT(x, precision);
        load(x, a);
        return operation(r, x);
    });
}

// The operations, named as the table names them.
namespace onMpfr {

Extended widen(double value) {
    return rounded([&](mpfr_ptr r) { return mpfr_set_d(r, value, MPFR_RNDN); });
}

Extended multiply(Extended a, Extended b) {
    return binary(a, b, mpfr_mul);
}

Extended multiplyInteger(Extended a, int b) {
    return withInteger(a,
                       [&](mpfr_ptr r, mpfr_srcptr x) { return mpfr_mul_si(r, x, b, MPFR_RNDN); });
}

Extended divide(Extended a, Extended b) {
    return binary(a, b, mpfr_div);
}

Extended divideByInteger(Extended a, int b) {
    return withInteger(a,
                       [&](mpfr_ptr r, mpfr_srcptr x) { return mpfr_div_si(r, x, b, MPFR_RNDN); });
}

Extended divideIntegerBy(int a, Extended b) {
    return withInteger(b,
                       [&](mpfr_ptr r, mpfr_srcptr x) { return mpfr_si_div(r, a, x, MPFR_RNDN); });
}

Extended subtract(Extended a, Extended b) {
    return binary(a, b, mpfr_sub);
}

double toDouble(Extended x) {
    const ExtendedRange range;
    MPFR_DECL_INIT(v, precision);
    load(v, x);
    return mpfr_get_d(v, MPFR_RNDN);
}

// Only text the entry scanner built reaches here: mpfr_strtofr would also take '@' exponents,
// "@inf@" and the locale's decimal point.
Extended fromDecimal(const char* text) {
    return rounded([&](mpfr_ptr r) { return mpfr_strtofr(r, text, nullptr, 10, MPFR_RNDN); });
}

} // namespace onMpfr

} // namespace

const ExtendedBackend mpfrBackend = {
    .widen = onMpfr::widen,
    .multiply = onMpfr::multiply,
    .multiplyInteger = onMpfr::multiplyInteger,
    .divide = onMpfr::divide,
    .divideByInteger = onMpfr::divideByInteger,
    .divideIntegerBy = onMpfr::divideIntegerBy,
    .subtract = onMpfr::subtract,
    .toDouble = onMpfr::toDouble,
    .fromDecimal = onMpfr::fromDecimal,
};
