// SPDX-License-Identifier: MIT
#pragma once

#include <iostream>

// Per-year figures of the clock model, all in the x87 extended format.
struct ClockFigures {
    long double cycleRatio;
    long double weeksPerYear;
    long double secondsPerYear;
    long double driftPerYear;
};

// How far the two clocks drift apart over a number of years, and the rows that scale with it.
struct ClockDrift {
    long double diffSeconds;
    long double diffYears;
    long double diffLightYears;
    long double flashSeconds;    // the flash clock against the C clock
    long double siderealMinutes; // the clock formula against sidereal time
    long double digitsSeconds;   // 30 digits of pi against 10000
};

ClockFigures deriveFigures();
ClockDrift computeDrift(const ClockFigures& figures, long double years);

// Writes the report for years > 0. Every figure stays extended until the moment it is written.
void printClockReport(long double years, std::ostream& out = std::cout);
