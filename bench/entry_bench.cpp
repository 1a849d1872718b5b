// SPDX-License-Identifier: MIT
// How fast a long entry is read: blocks of 64 KiB, as the program reads standard input, handed
// to the scanner one after another. Google Benchmark reports bytes_per_second.
#include "clock/entry.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr std::size_t block = 1 << 16;

// head, then blocks of body up to range(0) MiB, then tail.
void readLong(benchmark::State& state, const char* head, char body, const char* tail) {
    const auto total = static_cast<std::size_t>(state.range(0)) << 20;
    const std::string digits(block, body);
    for (auto _ : state) {
        EntryScan scan;
        takeEntry(scan, head);
        for (std::size_t done = 0; done < total; done += block) {
            takeEntry(scan, digits);
        }
        takeEntry(scan, tail);
        benchmark::DoNotOptimize(entryValue(scan));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(total));
}

} // namespace

BENCHMARK_CAPTURE(readLong, integerDigits, "1", '7', "\n")->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLong, fractionZeros, "0.", '0', "1e5\n")
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLong, exponentDigits, "1e-", '9', "\n")
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
