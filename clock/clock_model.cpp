// SPDX-License-Identifier: MIT
#include "clock/clock_model.h"

#include <limits>
#include <ostream>

// The report is exact to the last bit only with the x87 format: a 64-bit significand and a
// 15-bit exponent. Refuse any other long double rather than print subtly different figures.
static_assert(std::numeric_limits<long double>::is_iec559 &&
                  std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "clockdrift needs long double to be the x87 80-bit extended format");

namespace {

// These constants are doubles widened to extended, not the extended values nearest to their
// decimal forms: the low bits of every figure depend on that.
constexpr long double pi = static_cast<long double>(3.141592653589793);
constexpr long double referenceYear = static_cast<long double>(31545739.32);
constexpr long double siderealRate = static_cast<long double>(6.093261667);
constexpr long double digitsRate = static_cast<long double>(0.00750072);
constexpr double percentage = 4.783152438282077;

void row(std::ostream& out, const char* label) {
    out << label << std::endl << std::endl;
}

void row(std::ostream& out, const char* label, long double value, const char* closing = "") {
    out << label << static_cast<double>(value) << closing << std::endl << std::endl;
}

} // namespace

ClockFigures deriveFigures() {
    ClockFigures f{};
    const long double p = pi * 28;
    f.cycleRatio = 360 / p;
    const long double q = f.cycleRatio * 51;
    f.weeksPerYear = q / 4;
    const long double d = f.weeksPerYear * 7;
    const long double h = d * 24;
    f.secondsPerYear = h * 3600;
    f.driftPerYear = f.secondsPerYear - referenceYear;
    return f;
}

ClockDrift computeDrift(const ClockFigures& figures, long double years) {
    ClockDrift r{};
    r.diffSeconds = figures.driftPerYear * years;
    r.diffYears = r.diffSeconds / figures.secondsPerYear;
    const long double tripled = r.diffSeconds * 3;
    r.diffLightYears = tripled / 94605284;
    r.flashSeconds = years * 365;
    r.siderealMinutes = years * siderealRate;
    r.digitsSeconds = years * digitsRate;
    return r;
}

void printClockReport(long double years, std::ostream& out) {
    const ClockFigures figures = deriveFigures();
    out << std::endl << std::endl;
    const ClockDrift drift = computeDrift(figures, years);
    row(out, "The difference in number of seconds =  ", drift.diffSeconds);
    row(out, "The difference in number of years =  ", drift.diffYears);
    row(out, "The difference in number of light years = ", drift.diffLightYears);
    row(out, "Diffference between flash clock and the C Clock per year = 365.58 seconds");
    row(out, "Difference between clock formula and sidereal time per year = 6.09326166 minutes");
    row(out, "Diffference between flash clock and the C Clock = ", drift.flashSeconds, " seconds");
    row(out, "Difference between clock formula and sidereal time = ", drift.siderealMinutes,
        " minutes");
    row(out, "Distance between New York and San Francisco = "
             " 4125.91 kilometres");
    // Widening a double and rounding it back is exact: the percentage is written as it stands.
    row(out, "Difference in time based on above distance = ", percentage, " %");
    row(out, "Difference in time using 10000 digits of PI = ", drift.digitsSeconds, " seconds");
}
