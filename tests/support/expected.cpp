// SPDX-License-Identifier: MIT
#include "expected.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

// Parses the embedded text once, on the first call to an accessor, into a header and a list of
// entries with their answers. The result lives in a function-local static, so references handed
// out stay valid afterwards. A line before any section, or a lookup of an unknown entry, aborts
// the run.
extern const char answersText[]; // tests/programs/answers.txt, made into a string by the build

namespace {

struct Sections {
    std::string header;
    std::vector<Expected> answers;
};

const Sections& sections() {
    static const Sections all = [] {
        Sections s;
        std::istringstream text(answersText);
        std::string* section = nullptr;
        for (std::string line; std::getline(text, line);) {
            // Skipped inside sections too, so no expected line can begin with #.
            if (line.starts_with("#")) {
                continue;
            }
            if (line.starts_with("=== ")) {
                const std::string name = line.substr(4);
                // Growing the vector may move earlier answers, but section is replaced in the same
                // step, so it never dangles.
                section = name == "header" ? &s.header
                                           : &s.answers.emplace_back(Expected{name, {}}).answer;
                continue;
            }
            if (section == nullptr) {
                std::cerr << "answers.txt: a line before any section: " << line << '\n';
                std::abort();
            }
            *section += line + '\n';
        }
        s.header.pop_back(); // the prompt ends the line the entry is typed on
        return s;
    }();
    return all;
}

} // namespace

const std::string& expectedHeader() {
    return sections().header;
}

const std::vector<Expected>& expectedAnswers() {
    return sections().answers;
}

std::vector<Expected> expectedReports() {
    std::vector<Expected> reports;
    for (const Expected& e : expectedAnswers()) {
        // In the text, two empty lines under the entry's heading give these line feeds.
        if (e.answer.starts_with("\n\nThe difference in number of seconds =")) {
            reports.push_back(e);
        }
    }
    return reports;
}

// With duplicate entries, the first wins.
const Expected& expectedFor(const std::string& entry) {
    for (const Expected& e : expectedAnswers()) {
        if (e.entry == entry) {
            return e;
        }
    }
    std::cerr << "answers.txt has no entry " << entry << '\n';
    std::abort();
}

void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.entry;
}
