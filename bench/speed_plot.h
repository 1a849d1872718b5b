// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

// One line of the plot: ns/digit by number of digits.
struct Series {
    std::string name;
    std::string colour;
    std::map<long, double> points;
};

// Writes the series as an SVG line chart, both axes on a log scale, each labelled by its
// powers of ten. False if the file cannot be written in full; errno then says why, if the
// library set it.
bool writeSpeedPlot(const std::string& path, const std::string& title,
                    const std::vector<Series>& series);
