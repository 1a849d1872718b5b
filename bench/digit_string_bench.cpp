// SPDX-License-Identifier: MIT
// Add against the straightforward version: one push_back per column, then a reverse, the
// string growing as it goes.
#include "digits/digit_string.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::string perCharacterAdd(std::string a, std::string b) {
    std::string sum;
    auto i = static_cast<long>(a.size()) - 1;
    auto j = static_cast<long>(b.size()) - 1;
    for (; i >= 0 && j >= 0; --i, --j) {
        const int column =
            a[static_cast<std::size_t>(i)] + b[static_cast<std::size_t>(j)] + carry - 96;
        sum.push_back(static_cast<char>(48 + column % 10));
        carry = column / 10;
    }
    for (; i >= 0; --i) {
        const int column = a[static_cast<std::size_t>(i)] + carry - 48;
        sum.push_back(static_cast<char>(48 + column % 10));
        carry = column / 10;
    }
    for (; j >= 0; --j) {
        const int column = b[static_cast<std::size_t>(j)] + carry - 48;
        sum.push_back(static_cast<char>(48 + column % 10));
        carry = column / 10;
    }
    if (carry != 0 && flag) {
        sum.push_back(static_cast<char>(48 + carry));
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

std::string digits(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string s(n, '0');
    for (auto& c : s) {
        c = static_cast<char>('0' + digit(gen));
    }
    return s;
}

std::string withLead(std::string s, char first) {
    s[0] = first;
    return s;
}

// The caller hands its operands over (the copies are made outside the timed part), so what is
// timed is the addition itself. Two pairs are taken in turn: one whose sum gains a leading
// digit and one whose sum does not.
template <std::string (*add)(std::string, std::string)> void run(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string pairs[2][2] = {{withLead(digits(n, 1), '9'), withLead(digits(n, 2), '5')},
                                     {withLead(digits(n, 3), '1'), withLead(digits(n, 4), '2')}};
    std::size_t k = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::string a = pairs[k][0];
        std::string b = pairs[k][1];
        k ^= 1;
        carry = 0;
        const auto start = std::chrono::steady_clock::now();
        std::string sum = add(std::move(a), std::move(b));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(sum.data());
        state.SetIterationTime(took.count());
        seconds += took.count();
    }
    state.counters["ns/digit"] =
        seconds * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(n);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Prints the usual table, then ns/digit of both versions side by side with their ratio: the
// median over --benchmark_repetitions, if given.
class Summary : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                const bool fast = r.run_name.function_name == "Add";
                (fast ? add : perCharacter)[std::stol(r.run_name.args)].push_back(
                    r.counters.at("ns/digit").value);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%10s %14s %14s %8s\n", "digits", "Add ns/digit", "per-char", "ratio");
        for (const auto& [n, times] : add) {
            if (perCharacter.count(n) != 0) {
                const double fast = median(times);
                const double slow = median(perCharacter[n]);
                std::printf("%10ld %14.3f %14.3f %7.1fx\n", n, fast, slow, slow / fast);
            }
        }
    }

  private:
    std::map<long, std::vector<double>> add;
    std::map<long, std::vector<double>> perCharacter;
};

} // namespace

BENCHMARK(run<Add>)->Name("Add")->RangeMultiplier(10)->Range(1000, 10'000'000)->UseManualTime();
BENCHMARK(run<perCharacterAdd>)
    ->Name("PerCharacter")
    ->RangeMultiplier(10)
    ->Range(1000, 10'000'000)
    ->UseManualTime();

int main(int argc, char** argv) {
    // Keep freed buffers in the heap, as a long-running caller's heap would, instead of
    // handing them back to the kernel after every call: otherwise both versions are timed
    // faulting fresh pages in, which is the allocator's cost, not the addition's.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
