#include "clock/clock_model.h"

#include <cfenv>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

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

std::vector<std::string> reportValues(const char* entry) {
    std::ostringstream out;
    printClockReport(std::strtold(entry, nullptr), out);
    std::vector<std::string> values;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            continue;
        }
        std::string value = line.substr(line.find("= ") + 2);
        value = value.substr(value.find_first_not_of(' '));
        values.push_back(value.substr(0, value.find(' ')));
    }
    return values;
}

struct ReportCase {
    const char* entry;
    std::vector<std::string> rows; // rows 1, 2, 3, 6, 7, 9, 10
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.entry;
}

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, RowsRoundedToDoubleOnlyWhenWritten) {
    const auto v = reportValues(GetParam().entry);
    ASSERT_EQ(v.size(), 10U);
    EXPECT_EQ(v[3], "365.58");
    EXPECT_EQ(v[4], "6.09326166");
    EXPECT_EQ(v[7], "4125.91");
    EXPECT_EQ((std::vector<std::string>{v[0], v[1], v[2], v[5], v[6], v[8], v[9]}),
              GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Report,
    testing::Values(ReportCase{"1",
                               {"12776", "0.000404836", "0.000405137", "365", "6.09326", "4.78315",
                                "0.00750072"}},
                    ReportCase{"0.5",
                               {"6388.02", "0.000202418", "0.000202569", "182.5", "3.04663",
                                "4.78315", "0.00375036"}},
                    ReportCase{"2",
                               {"25552.1", "0.000809673", "0.000810274", "730", "12.1865",
                                "4.78315", "0.0150014"}},
                    ReportCase{"100",
                               {"1.2776e+06", "0.0404836", "0.0405137", "36500", "609.326",
                                "4.78315", "0.750072"}},
                    ReportCase{"1000",
                               {"1.2776e+07", "0.404836", "0.405137", "365000", "6093.26",
                                "4.78315", "7.50072"}},
                    ReportCase{"1e6",
                               {"1.2776e+10", "404.836", "405.137", "3.65e+08", "6.09326e+06",
                                "4.78315", "7500.72"}},
                    ReportCase{"1e-3",
                               {"12.776", "4.04836e-07", "4.05137e-07", "0.365", "0.00609326",
                                "4.78315", "7.50072e-06"}},
                    ReportCase{"2e301",
                               {"2.55521e+305", "8.09673e+297", "8.10274e+297", "7.3e+303",
                                "1.21865e+302", "4.78315", "1.50014e+299"}},
                    ReportCase{"1000.5",
                               {"1.27824e+07", "0.405039", "0.40534", "365182", "6096.31",
                                "4.78315", "7.50447"}},
                    ReportCase{"1.4e304",
                               {"1.78865e+308", "5.66771e+300", "5.67192e+300", "5.11e+306",
                                "8.53057e+304", "4.78315", "1.0501e+302"}},
                    ReportCase{"1.41e304",
                               {"inf", "5.70819e+300", "5.71243e+300", "5.1465e+306", "8.5915e+304",
                                "4.78315", "1.0576e+302"}},
                    ReportCase{"1e306",
                               {"inf", "4.04836e+302", "4.05137e+302", "inf", "6.09326e+306",
                                "4.78315", "7.50072e+303"}},
                    ReportCase{"1e310",
                               {"inf", "4.04836e+306", "4.05137e+306", "inf", "inf", "4.78315",
                                "7.50072e+307"}},
                    ReportCase{"1e4000", {"inf", "inf", "inf", "inf", "inf", "4.78315", "inf"}}));

// Two line ends open the report and every row is followed by an empty line.
TEST(Report, LineStructure) {
    std::ostringstream out;
    printClockReport(1.0L, out);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, 2), "\n\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

} // namespace
