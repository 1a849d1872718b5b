// SPDX-License-Identifier: MIT
#include "captured.h"
#include "clock/clock_model.h"
#include "entry/entry.h"
#include "expected.h"
#include "extended_literal.h"

#include <gtest/gtest.h>

namespace {

// Exact equality of extended values: every bit of the figures is part of the result.
TEST(ClockModel, PerYearFiguresCarryExactBits) {
    const ClockFigures f = deriveFigures();
    EXPECT_EQ(f.cycleRatio, hexValue("0x1.05EC6EA8225B24E4p+2"));
    EXPECT_EQ(f.weeksPerYear, hexValue("0x1.A170D05BF6C142CCp+5"));
    EXPECT_EQ(f.secondsPerYear, hexValue("0x1.E18B735B1615D05Ep+24"));
    EXPECT_EQ(f.driftPerYear, hexValue("0x1.8F4049548582Fp+13"));
}

struct DriftCase {
    const char* entry;
    const char* figures[6]; // every field of ClockDrift, in order
};

// Every scaled figure to the last bit, for entries whose low bits differ: a constant off in its
// last bit, or two operations taken in another order, changes at least one of them.
TEST(ClockModel, DriftCarriesExactBits) {
    const DriftCase cases[] = {
        {"1",
         {"0xc.7a024aa42c178p+10", "0xd.44038d9d4a78c0fp-15", "0xd.46893ac9b567417p-15",
          "0xb.68p+5", "0xc.2fbffe43788cp-1", "0xf.5c8998c589368p-11"}},
        {"0.5",
         {"0xc.7a024aa42c178p+9", "0xd.44038d9d4a78c0fp-16", "0xd.46893ac9b567417p-16", "0xb.68p+4",
          "0xc.2fbffe43788cp-2", "0xf.5c8998c589368p-12"}},
        {"3",
         {"0x9.5b81b7fb2111ap+12", "0x9.f302aa35f7da90bp-13", "0x9.f4e6ec17480d711p-13",
          "0x8.8ep+7", "0x9.23cffeb29a69p+1", "0xb.8567329426e8ep-9"}},
        {"1e-3",
         {"0xc.c6aa4856313ef9dp+0", "0xd.9584a996d36d50cp-25", "0xd.9819d5cc8069bbdp-25",
          "0xb.ae147ae147ae147p-5", "0xc.7a9fbcaf9610624p-11", "0xf.baeb1b6a0556872p-21"}},
        {"12345.678",
         {"0x9.66c0382c96dd2b6p+24", "0x9.fef7375d7116583p-1", "0xa.00ddbf240fee9d2p-1",
          "0x8.98478f0a3d70a3dp+19", "0x9.2ecb92741c39642p+13", "0xb.933f462ae171debp+3"}},
        {"1e-300",
         {"0x8.5b014b1347ed72ep-986", "0x8.e2494bdd004701p-1011", "0x8.e3f9b3864cef2a4p-1011",
          "0xf.4701a47e797ad6ep-992", "0x8.29463b58980d79ap-997", "0xa.4997a47c993cb57p-1007"}},
        {"1e4000",
         {"0xa.38b2e8ca83030fep+13298", "0xa.de311cdd99f2eccp+13273", "0xa.e04215a971eb366p+13273",
          "0x9.583767d28cffc93p+13293", "0x9.fbdcae39b43f336p+13287", "0xc.95bd7035977ad4p+13277"}},
        {"0.000164116536372604146298",
         {"0x8.6314b975b23fbc1p-2", "0x8.eadf7b6b5d56bacp-27", "0x8.ec9185044e58d9p-27",
          "0xf.55c5c81afafb7b4p-8", "0x8.312998aab144402p-13", "0xa.53891c8a9220cfep-23"}},
        {"0.00266575583359735214033",
         {"0x8.83b2dd21620919bp+2", "0x9.0d8db9bee17d4p-23", "0x9.0f465b57ecf8e3cp-23",
          "0xf.91695eb69fa2c7ap-4", "0x8.510599774db1f08p-9", "0xa.7bb1fee199574fbp-19"}},
    };
    for (const auto& c : cases) {
        const ClockDrift d = computeDrift(deriveFigures(), parseEntry(c.entry).value);
        const Extended got[] = {d.diffSeconds,  d.diffYears,       d.diffLightYears,
                                d.flashSeconds, d.siderealMinutes, d.digitsSeconds};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(got[k], hexValue(c.figures[k])) << c.entry << ", figure " << k;
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The native figures rely on the x87 state the C runtime starts with (on MPFR too, the
// runtime starts the unit so).
TEST(ClockModel, StartsWithExtendedPrecisionAndNearestRounding) {
    unsigned short control = 0;
    asm("fnstcw %0" : "=m"(control));
    EXPECT_EQ(control & 0x300, 0x300) << "64-bit significand";
    EXPECT_EQ(control & 0xC00, 0) << "round to nearest";
    EXPECT_EQ(control & 0x3F, 0x3F) << "every exception masked";
}
#endif

class Report : public testing::TestWithParam<Expected> {};

// Every row, fixed text included, with each value rounded to double only when written.
TEST_P(Report, WholeText) {
    const Extended years = parseEntry(GetParam().entry).value;
    EXPECT_EQ(captured([&](std::FILE* out) { printClockReport(years, out); }), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Entries, Report, testing::ValuesIn(expectedReports()));

} // namespace
