// SPDX-License-Identifier: MIT
#pragma once

// The report for the entries worth checking, written out in full.

#include <ostream>
#include <string>
#include <vector>

struct ReportCase {
    const char* entry;
    // The values of rows 1, 2, 3, 6, 7, 9 and 10; the other rows are fixed text.
    std::vector<std::string> values;
};

const std::vector<ReportCase>& reportTable();

// Everything the report writes, from its two opening line ends to its last empty line.
std::string reportText(const ReportCase& c);

void PrintTo(const ReportCase& c, std::ostream* os);
