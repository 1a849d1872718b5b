// SPDX-License-Identifier: MIT
// The two backends of the extended type held to each other, operation by operation: the x87
// unit is the reference, MPFR must give the same bits. Random operands are drawn mostly from
// where roundings go wrong: subnormal results, exact ties of the 64-bit rounding, and values
// at the ties and the overflow of the rounding to double. They never include a NaN: the
// backends agree on which results are NaNs, but not on a NaN's sign and payload, which no
// figure of the clock depends on.
#include "extended/backend.h"
#include "extended_literal.h"
#include "midpoints.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <mpfr.h>
#include <random>
#include <string>

namespace {

const ExtendedBackend& native = nativeBackend;
const ExtendedBackend& mpfr = mpfrBackend;

using x87::bias;
using x87::integerBit;

// A significand of `bits` significant bits, the integer bit among them, the lowest one set.
std::uint64_t shortSignificand(std::mt19937_64& gen, int bits) {
    const std::uint64_t middle = bits > 2 ? gen() >> (66 - bits) << 1 : 0;
    return integerBit | middle << (64 - bits) | std::uint64_t{1} << (64 - bits);
}

Extended randomOperand(std::mt19937_64& gen) {
    const bool negative = (gen() & 7) == 0;
    std::uniform_int_distribution<int> region(0, 9);
    std::uniform_int_distribution<int> small(0, 70);
    std::uniform_int_distribution<int> near(-40, 40);
    switch (region(gen)) {
    case 0: // anywhere
        return makeExtended(negative, std::uniform_int_distribution<int>(1, 0x7FFE)(gen),
                            gen() | integerBit);
    case 1: // subnormal
        return makeExtended(negative, 0, gen() >> (1 + small(gen) % 63));
    case 2: // the lowest normal binades
        return makeExtended(negative, 1 + small(gen), gen() | integerBit);
    case 3: // around 1, so that products and quotients with the others stay where they are
        return makeExtended(negative, bias + near(gen) / 10, gen() | integerBit);
    case 4: // short significands: their products, quotients and differences are often ties
        return makeExtended(negative, bias + near(gen),
                            shortSignificand(gen, std::uniform_int_distribution<int>(1, 34)(gen)));
    case 5: // ties and overflow of the rounding to double: 54 bits, the last one set
        return makeExtended(negative, bias + std::uniform_int_distribution<int>(1015, 1024)(gen),
                            shortSignificand(gen, 54));
    case 6: // ties among double's subnormals
        return makeExtended(negative, bias - std::uniform_int_distribution<int>(1022, 1076)(gen),
                            shortSignificand(gen, std::uniform_int_distribution<int>(1, 54)(gen)));
    case 7: // double's largest values, one bit at a time
        return makeExtended(negative, bias + 1023, ~std::uint64_t{0} << (small(gen) % 64));
    case 8:
        return (gen() & 3) == 0 ? infinity(negative) : zero(negative);
    default: // the highest binades
        return makeExtended(negative, 0x7FFE - small(gen), gen() | integerBit);
    }
}

int randomInteger(std::mt19937_64& gen) {
    const int some[] = {0, 1, -1, 3, 7, 24, 28, 51, 365, 3600, 94605284, 2147483647};
    const int k = std::uniform_int_distribution<int>(0, 13)(gen);
    return k < 12 ? some[k] : static_cast<int>(gen());
}

using Binary = Extended (*)(Extended, Extended);

struct BinaryCase {
    const char* name;
    Binary native;
    Binary mpfr;
};

TEST(Backends, AgreeOnEveryOperation) {
    const BinaryCase operations[] = {
        {"multiply", native.multiply, mpfr.multiply},
        {"divide", native.divide, mpfr.divide},
        {"subtract", native.subtract, mpfr.subtract},
    };
    std::mt19937_64 gen(2026);
    for (const auto& op : operations) {
        for (int i = 0; i < 100'000; ++i) {
            const Extended a = randomOperand(gen);
            const Extended b = randomOperand(gen);
            ASSERT_EQ(op.mpfr(a, b), op.native(a, b))
                << op.name << ' ' << testing::PrintToString(a) << ", " << testing::PrintToString(b);
        }
    }
}

TEST(Backends, AgreeWithIntegerOperands) {
    std::mt19937_64 gen(7);
    for (int i = 0; i < 100'000; ++i) {
        const Extended a = randomOperand(gen);
        const int n = randomInteger(gen);
        ASSERT_EQ(mpfr.multiplyInteger(a, n), native.multiplyInteger(a, n))
            << testing::PrintToString(a) << " * " << n;
        ASSERT_EQ(mpfr.divideByInteger(a, n), native.divideByInteger(a, n))
            << testing::PrintToString(a) << " / " << n;
        ASSERT_EQ(mpfr.divideIntegerBy(n, a), native.divideIntegerBy(n, a))
            << n << " / " << testing::PrintToString(a);
    }
}

TEST(Backends, AgreeOnDoubles) {
    std::mt19937_64 gen(11);
    for (int i = 0; i < 200'000; ++i) {
        const Extended a = randomOperand(gen);
        const double n = native.toDouble(a);
        const double m = mpfr.toDouble(a);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(n), std::bit_cast<std::uint64_t>(m))
            << testing::PrintToString(a);
        ASSERT_EQ(mpfr.widen(n), native.widen(n)) << n;
    }
}

// Crafted cases random operands almost never meet.
TEST(Backends, AgreeOnCraftedCases) {
    struct Case {
        const char* a;
        const char* b;
        const char* difference; // a - b, rounded once
    };
    // Exact x - y is 1 + 2^-64 + 2^-128: just above the midpoint of 1 and 1 + 2^-63. Rounded
    // first to 113 bits and then to 64 it would come out as 1.
    const Case cases[] = {
        {"0x1.0000000000000002p+0", "0x0.ffffffffffffffffp-64", "0x1.0000000000000002p+0"},
    };
    for (const auto& c : cases) {
        const Extended a = hexValue(c.a);
        const Extended b = hexValue(c.b);
        EXPECT_EQ(native.subtract(a, b), hexValue(c.difference));
        EXPECT_EQ(mpfr.subtract(a, b), hexValue(c.difference));
    }
    // Double's overflow tie (half an ulp above its largest value) and its least subnormal's tie.
    const Extended overflowTie = hexValue("0x1.fffffffffffff8p+1023");
    EXPECT_EQ(mpfr.toDouble(overflowTie), native.toDouble(overflowTie));
    const Extended subnormalTie = hexValue("0x1.8p-1074");
    EXPECT_EQ(mpfr.toDouble(subnormalTie), native.toDouble(subnormalTie));
}

// NaN in, or an invalid operation, gives a NaN on both backends, whatever its bits.
TEST(Backends, AgreeOnWhatIsNan) {
    const Extended nan = makeExtended(false, x87::exponentMask, integerBit | integerBit >> 1);
    const Extended one = hexValue("0x1p+0");
    const struct {
        const char* what;
        Binary operation;
        Binary other;
        Extended a;
        Extended b;
    } cases[] = {
        {"nan * 1", native.multiply, mpfr.multiply, nan, one},
        {"1 / nan", native.divide, mpfr.divide, one, nan},
        {"nan - nan", native.subtract, mpfr.subtract, nan, nan},
        {"inf - inf", native.subtract, mpfr.subtract, infinity(), infinity()},
        {"0 * inf", native.multiply, mpfr.multiply, zero(), infinity(true)},
        {"0 / 0", native.divide, mpfr.divide, zero(true), zero()},
        {"inf / inf", native.divide, mpfr.divide, infinity(), infinity()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isNan(c.operation(c.a, c.b))) << c.what << " on the x87 unit";
        EXPECT_TRUE(isNan(c.other(c.a, c.b))) << c.what << " on MPFR";
    }
    EXPECT_TRUE(std::isnan(native.toDouble(nan)));
    EXPECT_TRUE(std::isnan(mpfr.toDouble(nan)));
}

// The same bits, or NaNs both (the backends differ on a NaN's sign and payload).
bool sameResult(Extended a, Extended b) {
    return (isNan(a) && isNan(b)) || a == b;
}

// MPFR's exponent range, flags, default precision and rounding belong to whoever else in the
// process uses MPFR: under every setting a caller may have left, wide or narrow, raised or
// clear, every operation gives the x87 unit's result, and afterwards they are what the caller
// had. The operands raise every flag: inexact, overflow, underflow, NaN, division by zero.
TEST(Backends, MpfrComputesAlikeUnderTheCallersSettingsAndLeavesThem) {
    struct Settings {
        mpfr_exp_t emin;
        mpfr_exp_t emax;
        mpfr_flags_t flags;
        mpfr_prec_t precision;
        mpfr_rnd_t rounding;
    };
    const auto current = [] {
        return Settings{mpfr_get_emin(), mpfr_get_emax(), mpfr_flags_save(),
                        mpfr_get_default_prec(), mpfr_get_default_rounding_mode()};
    };
    const Settings before = current();
    const Settings callers[] = {
        {mpfr_get_emin_min(), mpfr_get_emax_max(), 0, 53, MPFR_RNDN},
        {-100, 100, MPFR_FLAGS_ALL, 2, MPFR_RNDU},
        {-30000, 30000, MPFR_FLAGS_INEXACT | MPFR_FLAGS_OVERFLOW, 200, MPFR_RNDZ},
    };
    const Extended huge = hexValue("0x1p+16383");
    const Extended tiny = hexValue("0x1p-16445");
    const Extended third = hexValue("0x1.5555555555555556p-2");
    const Extended maxDouble = hexValue("0x1.fffffffffffff000p+1023");
    const Extended small = hexValue("0x1.8p-500");
    // Their product is a subnormal of many bits, rounded twice by MPFR.
    const Extended lowNormal = hexValue("0x1.5555555555555556p-16370");
    const Extended lowThird = hexValue("0x1.5555555555555556p-30");
    using Operation = std::function<Extended(const ExtendedBackend&)>;
    // toDouble's result is widened by the x87 unit, which is exact.
    const Operation operations[] = {
        [&](const ExtendedBackend& b) { return b.widen(0.1); },
        [&](const ExtendedBackend& b) { return b.multiply(huge, huge); },
        [&](const ExtendedBackend& b) { return b.multiply(tiny, third); },
        [&](const ExtendedBackend& b) { return b.multiply(lowNormal, lowThird); },
        [&](const ExtendedBackend& b) { return b.multiplyInteger(huge, 3); },
        [&](const ExtendedBackend& b) { return b.divide(third, zero()); },
        [&](const ExtendedBackend& b) { return b.divide(zero(), zero()); },
        [&](const ExtendedBackend& b) { return b.divideByInteger(tiny, 3); },
        [&](const ExtendedBackend& b) { return b.divideIntegerBy(1, third); },
        [&](const ExtendedBackend& b) { return b.subtract(infinity(), infinity()); },
        [&](const ExtendedBackend& b) { return b.subtract(third, tiny); },
        [&](const ExtendedBackend& b) { return native.widen(b.toDouble(third)); },
        [&](const ExtendedBackend& b) { return native.widen(b.toDouble(huge)); },
        [&](const ExtendedBackend& b) { return native.widen(b.toDouble(maxDouble)); },
        [&](const ExtendedBackend& b) { return native.widen(b.toDouble(small)); },
        [&](const ExtendedBackend& b) { return native.widen(b.toDouble(tiny)); },
        [&](const ExtendedBackend& b) { return b.fromDecimal("0.1e0"); },
        [&](const ExtendedBackend& b) { return b.fromDecimal("0.1e-5000"); },
        [&](const ExtendedBackend& b) { return b.fromDecimal("0.1e4933"); },
    };
    const auto apply = [](const Settings& state) {
        ASSERT_EQ(mpfr_set_emin(state.emin), 0);
        ASSERT_EQ(mpfr_set_emax(state.emax), 0);
        mpfr_flags_restore(state.flags, MPFR_FLAGS_ALL);
        mpfr_set_default_prec(state.precision);
        mpfr_set_default_rounding_mode(state.rounding);
    };
    for (const Settings& caller : callers) {
        for (std::size_t k = 0; k < std::size(operations); ++k) {
            const Extended expected = operations[k](native);
            apply(caller);
            const Extended result = operations[k](mpfr);
            const Settings after = current();
            apply(before);
            EXPECT_TRUE(sameResult(result, expected))
                << "operation " << k << ": " << testing::PrintToString(result) << " for "
                << testing::PrintToString(expected);
            EXPECT_EQ(after.emin, caller.emin) << "operation " << k;
            EXPECT_EQ(after.emax, caller.emax) << "operation " << k;
            EXPECT_EQ(after.flags, caller.flags) << "operation " << k;
            EXPECT_EQ(after.precision, caller.precision) << "operation " << k;
            EXPECT_EQ(after.rounding, caller.rounding) << "operation " << k;
        }
    }
}

// Decimal text exactly halfway between two extended values, and the same less or more by one
// unit 50,000 digits further down.
TEST(Backends, AgreeOnDecimalTies) {
    struct Midpoint {
        std::uint64_t below;
        int q; // the midpoint is (2 below + 1) × 2^-q
    };
    const Midpoint midpoints[] = {
        {integerBit, 64}, {integerBit + 1, 64},    {~std::uint64_t{0} - 1, 16446}, {2, 16446},
        {0, 16446},       {integerBit | 12345, 2}, {integerBit | 0xABCDEF, 900},
    };
    for (const auto& m : midpoints) {
        const std::string digits = midpointDigits(m.below, m.q);
        std::string less = digits;
        less.back() = static_cast<char>(less.back() - 1); // it ends in 5
        const std::string texts[] = {
            "0." + digits + "e" + std::to_string(static_cast<long>(digits.size()) - m.q),
            "0." + digits + std::string(50'000, '0') + "1e" +
                std::to_string(static_cast<long>(digits.size()) - m.q),
            "0." + less + std::string(50'000, '9') + "e" +
                std::to_string(static_cast<long>(digits.size()) - m.q),
        };
        for (const auto& text : texts) {
            EXPECT_EQ(mpfr.fromDecimal(text.c_str()), native.fromDecimal(text.c_str()))
                << text.substr(0, 40) << "... " << text.size() << " characters";
        }
    }
}

} // namespace
