// SPDX-License-Identifier: MIT
#pragma once

// What the program writes, piped: its header and its answer to each entry of
// tests/programs/answers.txt, which the build puts in here.

#include <ostream>
#include <string>
#include <vector>

struct Expected {
    std::string entry;
    std::string answer; // all that follows the header
};

const std::string& expectedHeader();
const std::vector<Expected>& expectedAnswers();
// Those whose answer is the report.
std::vector<Expected> expectedReports();
const Expected& expectedFor(const std::string& entry);

void PrintTo(const Expected& e, std::ostream* os);
