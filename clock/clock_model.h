// SPDX-License-Identifier: MIT
#pragma once

#include "extended/extended.h"

#include <cstdio>

// Per-year figures of the clock model, all in the x87 extended format.
struct ClockFigures {
    Extended cycleRatio;
    Extended weeksPerYear;
    Extended secondsPerYear;
    Extended driftPerYear;
};

// How far the two clocks drift apart over a number of years, and the rows that scale with it.
struct ClockDrift {
    Extended diffSeconds;
    Extended diffYears;
    Extended diffLightYears;
    Extended flashSeconds;    // the flash clock against the C clock
    Extended siderealMinutes; // the clock formula against sidereal time
    Extended digitsSeconds;   // 30 digits of pi against 10000
};

ClockFigures deriveFigures();
ClockDrift computeDrift(const ClockFigures& figures, Extended years);

// Writes the report for years > 0. Every figure stays extended until the moment it is written.
void printClockReport(Extended years, std::FILE* out);
