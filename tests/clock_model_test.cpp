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

TEST(ClockModel, DriftForOneYearCarriesExactBits) {
    const ClockDrift d = computeDrift(deriveFigures(), 1.0L);
    EXPECT_EQ(d.diffSeconds, 0x1.8F4049548582Fp+13L);
    EXPECT_EQ(d.diffYears, 0x1.A88071B3A94F181Ep-12L);
    EXPECT_EQ(d.diffLightYears, 0x1.A8D1275936ACE82Ep-12L);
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
