// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Prints the usual output, then two tables: Add against the copy and the per-character
// version, and Add in place against the kernel; the medians over --benchmark_repetitions, if
// given, and the median of the repetitions' own ratios. Each run reports ns/digit and the
// floor it is timed beside (the copy or the kernel).
class Summary : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Where to draw Add, the copy, the kernel and the per-character version, if anywhere.
    std::string plot;
    std::string title;
    bool plotFailed = false;

  private:
    struct Times {
        std::vector<double> own;
        std::vector<double> floor;
        std::vector<double> ratios; // of each repetition's own time and floor
    };
    void tables();
    void drawPlot();

    std::map<std::string, std::map<long, Times>> byName; // Add, InPlace, PerCharacter
};
