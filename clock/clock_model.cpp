// SPDX-License-Identifier: MIT
#include "clock/clock_model.h"

#include <cstdio>

namespace {

// These constants are doubles widened to extended, not the extended values nearest to their
// decimal forms: the low bits of every figure depend on that.
const Extended pi = widen(3.141592653589793);
const Extended referenceYear = widen(31545739.32);
const Extended siderealRate = widen(6.093261667);
const Extended digitsRate = widen(0.00750072);
constexpr double percentage = 4.783152438282077;

// The cycle figures that turn pi into weeks: 360 over 28 pi, times 51 over 4. Exact integers.
constexpr int cycleDegrees = 360;
constexpr int cycleDays = 28;
constexpr int cycleWeeks = 51;
constexpr int cycleQuarters = 4;
constexpr int daysPerWeek = 7;
constexpr int hoursPerDay = 24;
constexpr int secondsPerHour = 3600;
// The flash clock gains this many seconds a year on the C clock.
constexpr int flashSecondsPerYear = 365;
// Light years from seconds: times 3, over 94605284.
constexpr int lightYearFactor = 3;
constexpr int lightYearDivisor = 94605284;

// A failed write leaves the stream's error indicator set, which the caller looks at once the
// whole answer is written.
void row(std::FILE* out, const char* label) {
    (void)std::fprintf(out, "%s\n\n", label);
}

// %g is six significant digits, fixed or scientific by the exponent: the text a C++ stream
// writes for a double by default, so the report reads as it always has.
void row(std::FILE* out, const char* label, double value, const char* closing = "") {
    (void)std::fprintf(out, "%s%g%s\n\n", label, value, closing);
}

void row(std::FILE* out, const char* label, Extended value, const char* closing = "") {
    row(out, label, toDouble(value), closing);
}

} // namespace

// One rounding for each operation, in this order: the low bits of every figure depend on it.
ClockFigures deriveFigures() {
    ClockFigures f{};
    const Extended piCycle = pi * cycleDays;
    f.cycleRatio = cycleDegrees / piCycle;
    const Extended cycleWeeksPerYear = f.cycleRatio * cycleWeeks;
    f.weeksPerYear = cycleWeeksPerYear / cycleQuarters;
    const Extended daysPerYear = f.weeksPerYear * daysPerWeek;
    const Extended hoursPerYear = daysPerYear * hoursPerDay;
    f.secondsPerYear = hoursPerYear * secondsPerHour;
    f.driftPerYear = f.secondsPerYear - referenceYear;
    return f;
}

ClockDrift computeDrift(const ClockFigures& figures, Extended years) {
    ClockDrift r{};
    r.diffSeconds = figures.driftPerYear * years;
    r.diffYears = r.diffSeconds / figures.secondsPerYear;
    const Extended scaled = r.diffSeconds * lightYearFactor;
    r.diffLightYears = scaled / lightYearDivisor;
    r.flashSeconds = years * flashSecondsPerYear;
    r.siderealMinutes = years * siderealRate;
    r.digitsSeconds = years * digitsRate;
    return r;
}

void printClockReport(Extended years, std::FILE* out) {
    const ClockFigures figures = deriveFigures();
    (void)std::fputs("\n\n", out);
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
    // The percentage is a double: widening it and rounding it back would give it unchanged.
    row(out, "Difference in time based on above distance = ", percentage, " %");
    row(out, "Difference in time using 10000 digits of PI = ", drift.digitsSeconds, " seconds");
}
