// SPDX-License-Identifier: MIT
#include "bench_summary.h"

#include "speed_plot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// Gathers each repetition's figures by benchmark name and size as runs are reported, then reduces
// them to medians at the end. ReportRuns fills byName; Finalize reads it for the tables and, if a
// path was set, for the plot. The median sorts its own copy and takes the upper middle of an even
// count, so 1, 2, 3, 4 gives 3; an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

void Summary::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        // Aggregate rows, such as the mean over repetitions, are skipped so that they don't count
        // as further samples.
        if (r.run_type == Run::RT_Iteration) {
            const double own = r.counters.at("ns/digit").value;
            const double floor = r.counters.at("floor").value;
            // The argument text is turned into a number so that the sizes sort by value in the
            // tables.
            Times& t = byName[r.run_name.function_name][std::stol(r.run_name.args)];
            t.own.push_back(own);
            t.floor.push_back(floor);
            t.ratios.push_back(own / floor);
        }
    }
}

void Summary::Finalize() {
    ConsoleReporter::Finalize();
    tables();
    if (!plot.empty()) {
        drawPlot();
    }
}

void Summary::tables() {
    auto& add = byName["Add"];
    auto& perCharacter = byName["PerCharacter"];
    std::printf("\n%10s %14s %14s %9s %14s %12s\n", "digits", "Add ns/digit", "copy ns/digit",
                "Add/copy", "per-char", "per-char/Add");
    for (auto& [n, t] : add) {
        const double fast = median(t.own);
        const double slow = median(perCharacter[n].own);
        // The ratio column can differ from the quotient of the two medians: own times 2, 4, 9
        // beside floors 1, 4, 3 give ratios 2, 1, 3 and a median of 2, not 4/3.
        std::printf("%10ld %14.3f %14.3f %8.2fx %14.3f %11.1fx\n", n, fast, median(t.floor),
                    median(t.ratios), slow, slow / fast);
    }
    std::printf("\n%10s %14s %14s %12s\n", "digits", "in place", "kernel", "Add/kernel");
    for (auto& [n, t] : byName["InPlace"]) {
        std::printf("%10ld %14.3f %14.3f %11.2fx\n", n, median(t.own), median(t.floor),
                    median(t.ratios));
    }
}

void Summary::drawPlot() {
    std::vector<Series> lines = {{"Add", "#1f77b4", {}},
                                 {"copy", "#7f7f7f", {}},
                                 {"Add in place", "#2ca02c", {}},
                                 {"kernel", "#bcbd22", {}},
                                 {"per-character", "#d62728", {}}};
    for (auto& [n, t] : byName["Add"]) {
        lines[0].points[n] = median(t.own);
        lines[1].points[n] = median(t.floor);
    }
    for (auto& [n, t] : byName["InPlace"]) {
        lines[2].points[n] = median(t.own);
        lines[3].points[n] = median(t.floor);
    }
    for (auto& [n, t] : byName["PerCharacter"]) {
        lines[4].points[n] = median(t.own);
    }
    // Cleared first, so that an error left by an earlier call is not printed as the cause.
    errno = 0;
    if (!writeSpeedPlot(plot, title, lines)) {
        std::cerr << "digit_string_bench: cannot write " << plot;
        if (errno != 0) {
            std::cerr << ": " << std::strerror(errno);
        }
        std::cerr << '\n';
        plotFailed = true;
    }
}
