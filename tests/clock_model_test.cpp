// SPDX-License-Identifier: MIT
#include "clock/clock_model.h"
#include "report_table.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Exact equality of extended values: every bit of the figures is part of the result.
TEST(ClockModel, PerYearFiguresCarryExactBits) {
    const ClockFigures f = deriveFigures();
    EXPECT_EQ(f.cycleRatio, 0x1.05EC6EA8225B24E4p+2L);
    EXPECT_EQ(f.weeksPerYear, 0x1.A170D05BF6C142CCp+5L);
    EXPECT_EQ(f.secondsPerYear, 0x1.E18B735B1615D05Ep+24L);
    EXPECT_EQ(f.driftPerYear, 0x1.8F4049548582Fp+13L);
}

struct DriftCase {
    const char* entry;
    long double figures[6]; // every field of ClockDrift, in order
};

// Every scaled figure to the last bit, for entries whose low bits differ: a constant off in its
// last bit, or two operations taken in another order, changes at least one of them.
TEST(ClockModel, DriftCarriesExactBits) {
    const DriftCase cases[] = {
        {"1",
         {0xc.7a024aa42c178p+10L, 0xd.44038d9d4a78c0fp-15L, 0xd.46893ac9b567417p-15L, 0xb.68p+5L,
          0xc.2fbffe43788cp-1L, 0xf.5c8998c589368p-11L}},
        {"0.5",
         {0xc.7a024aa42c178p+9L, 0xd.44038d9d4a78c0fp-16L, 0xd.46893ac9b567417p-16L, 0xb.68p+4L,
          0xc.2fbffe43788cp-2L, 0xf.5c8998c589368p-12L}},
        {"3",
         {0x9.5b81b7fb2111ap+12L, 0x9.f302aa35f7da90bp-13L, 0x9.f4e6ec17480d711p-13L, 0x8.8ep+7L,
          0x9.23cffeb29a69p+1L, 0xb.8567329426e8ep-9L}},
        {"1e-3",
         {0xc.c6aa4856313ef9dp+0L, 0xd.9584a996d36d50cp-25L, 0xd.9819d5cc8069bbdp-25L,
          0xb.ae147ae147ae147p-5L, 0xc.7a9fbcaf9610624p-11L, 0xf.baeb1b6a0556872p-21L}},
        {"12345.678",
         {0x9.66c0382c96dd2b6p+24L, 0x9.fef7375d7116583p-1L, 0xa.00ddbf240fee9d2p-1L,
          0x8.98478f0a3d70a3dp+19L, 0x9.2ecb92741c39642p+13L, 0xb.933f462ae171debp+3L}},
        {"1e-300",
         {0x8.5b014b1347ed72ep-986L, 0x8.e2494bdd004701p-1011L, 0x8.e3f9b3864cef2a4p-1011L,
          0xf.4701a47e797ad6ep-992L, 0x8.29463b58980d79ap-997L, 0xa.4997a47c993cb57p-1007L}},
        {"1e4000",
         {0xa.38b2e8ca83030fep+13298L, 0xa.de311cdd99f2eccp+13273L, 0xa.e04215a971eb366p+13273L,
          0x9.583767d28cffc93p+13293L, 0x9.fbdcae39b43f336p+13287L, 0xc.95bd7035977ad4p+13277L}},
        {"0.000164116536372604146298",
         {0x8.6314b975b23fbc1p-2L, 0x8.eadf7b6b5d56bacp-27L, 0x8.ec9185044e58d9p-27L,
          0xf.55c5c81afafb7b4p-8L, 0x8.312998aab144402p-13L, 0xa.53891c8a9220cfep-23L}},
        {"0.00266575583359735214033",
         {0x8.83b2dd21620919bp+2L, 0x9.0d8db9bee17d4p-23L, 0x9.0f465b57ecf8e3cp-23L,
          0xf.91695eb69fa2c7ap-4L, 0x8.510599774db1f08p-9L, 0xa.7bb1fee199574fbp-19L}},
    };
    for (const auto& c : cases) {
        const ClockDrift d = computeDrift(deriveFigures(), std::strtold(c.entry, nullptr));
        const long double got[] = {d.diffSeconds,  d.diffYears,       d.diffLightYears,
                                   d.flashSeconds, d.siderealMinutes, d.digitsSeconds};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(got[k], c.figures[k]) << c.entry << ", figure " << k;
        }
    }
}

// The figures rely on the x87 state the C runtime starts with.
TEST(ClockModel, StartsWithExtendedPrecisionAndNearestRounding) {
    unsigned short control = 0;
    asm("fnstcw %0" : "=m"(control));
    EXPECT_EQ(control & 0x300, 0x300) << "64-bit significand";
    EXPECT_EQ(control & 0xC00, 0) << "round to nearest";
    EXPECT_EQ(control & 0x3F, 0x3F) << "every exception masked";
}

class Report : public testing::TestWithParam<ReportCase> {};

// Every row, fixed text included, with each value rounded to double only when written.
TEST_P(Report, WholeText) {
    std::ostringstream out;
    printClockReport(std::strtold(GetParam().entry, nullptr), out);
    EXPECT_EQ(out.str(), reportText(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Entries, Report, testing::ValuesIn(reportTable()));

} // namespace
