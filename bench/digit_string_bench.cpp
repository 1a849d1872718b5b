// SPDX-License-Identifier: MIT
// Add against the straightforward version: one push_back per column, then a reverse, the
// string growing as it goes.
#include "add_bytes.h"
#include "bench_summary.h"
#include "digits/add_paths.h"
#include "digits/digit_string.h"
#include "digits/step_kinds.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <string_view>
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

// The steps the additions take: those chosen for this processor, or those --steps asks for.
// Set in main: the choice is made while the library starts up, which may come after this
// file's own start-up.
clockdrift_digits::detail::WideSteps stepsTaken;

// Add as it runs, with the steps taken.
std::string addTaken(std::string a, std::string b) {
    return clockdrift_digits::detail::addWith(stepsTaken, a, b);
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

// Short operands are timed in batches, so that reading the clock does not swamp them.
std::size_t batchFor(std::size_t n) {
    return std::max<std::size_t>(1, 4096 / n);
}

// Times a batch of additions and, at once after it, a batch of the floor they are measured
// against, both on the same operands, written afresh before each timed part so that both find
// them alike in the caches. Timed side by side, both meet the same load on the machine, so
// their ratio holds where the times themselves swing. The caller hands its operands over (the
// copies are made outside the timed part), so what is timed is the addition itself. The pairs
// are taken in turn, across iterations too.
template <typename Add, typename Floor>
void sideBySide(benchmark::State& state, const std::vector<std::array<std::string, 2>>& pairs,
                Add add, Floor floor) {
    const std::size_t n = pairs.front()[0].size();
    const std::size_t batch = batchFor(n);
    std::vector<std::string> first(batch);
    std::vector<std::string> second(batch);
    std::vector<std::string> sums;
    std::vector<std::string> kept; // what the floor makes, if anything
    sums.reserve(batch);
    kept.reserve(batch);
    double seconds = 0;
    double floorSeconds = 0;
    std::size_t turn = 0;
    const auto prepare = [&] {
        for (std::size_t i = 0; i < batch; ++i) {
            first[i] = pairs[(turn + i) % pairs.size()][0];
            second[i] = pairs[(turn + i) % pairs.size()][1];
        }
    };
    for (auto _ : state) {
        sums.clear();
        kept.clear();
        prepare();
        auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < batch; ++i) {
            carry = 0;
            sums.push_back(add(std::move(first[i]), std::move(second[i])));
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        prepare();
        start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < batch; ++i) {
            floor(first[i], second[i], kept);
        }
        const std::chrono::duration<double> floorTook = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(sums.data());
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(kept.data());
        state.SetIterationTime(took.count());
        seconds += took.count();
        floorSeconds += floorTook.count();
        turn += batch;
    }
    const double digitsTimed =
        static_cast<double>(state.iterations()) * static_cast<double>(batch * n);
    state.counters["ns/digit"] = seconds * 1e9 / digitsTimed;
    state.counters["floor"] = floorSeconds * 1e9 / digitsTimed;
}

// Two pairs taken in turn, one whose sum gains a leading digit and one whose sum does not,
// against fresh copies of the longer operands, allocation included: the least any function
// that returns a new sum of that length must do.
template <std::string (*add)(std::string, std::string)> void run(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    sideBySide(state,
               {{withLead(digits(n, 1), '9'), withLead(digits(n, 2), '5')},
                {withLead(digits(n, 3), '1'), withLead(digits(n, 4), '2')}},
               add, [](std::string& a, std::string&, std::vector<std::string>& kept) {
                   kept.emplace_back(a);
               });
}

// Add on operands of equal length whose sum gains no leading digit, so that it is written
// over the first operand, against the in-place kernel that adds the bytes of the same operands
// with the widest vectors: the least any addition in place must do.
void inPlace(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    sideBySide(state, {{withLead(digits(n, 3), '1'), withLead(digits(n, 4), '2')}}, addTaken,
               [n](std::string& a, std::string& b, std::vector<std::string>&) {
                   addBytes(a.data(), b.data(), n);
               });
}

} // namespace

// Add with its copies, Add in place with the kernel, and the per-character version, at every
// size.
BENCHMARK(run<addTaken>)->Name("Add")->RangeMultiplier(10)->Range(10, 10'000'000)->UseManualTime();
BENCHMARK(inPlace)->Name("InPlace")->RangeMultiplier(10)->Range(10, 10'000'000)->UseManualTime();
BENCHMARK(run<perCharacterAdd>)
    ->Name("PerCharacter")
    ->RangeMultiplier(10)
    ->Range(10, 10'000'000)
    ->UseManualTime();

int main(int argc, char** argv) {
    // Keep freed buffers in the heap, as a long-running caller's heap would, instead of
    // handing them back to the kernel after every call: otherwise both versions are timed
    // faulting fresh pages in, which is the allocator's cost, not the addition's.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    clockdrift_digits::detail::StepKind kindTaken = clockdrift_digits::detail::chosenKind;
    // --steps=KIND: that kind of step (words, avx2, avx512, neon) rather than the widest;
    // a kind this processor cannot run is skipped, and said so.
    // --plot=FILE: the medians drawn as an SVG chart as well.
    Summary summary;
    constexpr std::string_view plotOption = "--plot=";
    constexpr std::string_view stepsOption = "--steps=";
    std::string_view kindAsked;
    const auto last = std::remove_if(argv + 1, argv + argc, [&](const char* arg) {
        const std::string_view option(arg);
        if (option.starts_with(stepsOption)) {
            kindAsked = option.substr(stepsOption.size());
            return true;
        }
        if (option.starts_with(plotOption)) {
            summary.plot = option.substr(plotOption.size());
            return true;
        }
        return false;
    });
    argc = static_cast<int>(last - argv);
    if (!kindAsked.empty()) {
        const auto kinds = clockdrift_digits::detail::runnableKinds();
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](auto k) {
            return kindAsked == clockdrift_digits::detail::nameOf(k);
        });
        if (kind == kinds.end()) {
            std::printf("%.*s steps: not in this build or not on this processor; skipped\n",
                        static_cast<int>(kindAsked.size()), kindAsked.data());
            return 0;
        }
        kindTaken = *kind;
    }
    stepsTaken = clockdrift_digits::detail::stepsOf(kindTaken);
    const char* const steps = clockdrift_digits::detail::nameOf(kindTaken);
    std::printf("Add takes %s steps; the in-place kernel adds bytes with %s\n", steps,
                addBytesWidth());
    summary.title =
        std::string("Add with ") + steps + " steps, against a copy, the kernel and per character";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return summary.plotFailed ? 1 : 0;
}
