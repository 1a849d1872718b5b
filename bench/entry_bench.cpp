// SPDX-License-Identifier: MIT
// How fast a long entry is read from a file, against the least any reader must do: a bare loop
// of read(2) in blocks of 64 KiB, as the program reads, over the same file. Each kind of entry
// is a file of 256 MiB made for the run (and removed after it): integer digits, zeros after
// the point, and exponent digits. The files sit in the page cache, so what is timed is the
// copy out of it and the scanning. Times are CPU time; the table at the end gives the medians
// over the repetitions and the median of the repetitions' own ratios.
#include "entry/entry.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t block = 1 << 16;
constexpr std::size_t bodySize = std::size_t{256} << 20;

struct Kind {
    const char* name;
    const char* head;
    char body;
    const char* tail;
};

constexpr Kind kinds[] = {
    {"integer-digits", "1", '7', "\n"},
    {"fraction-zeros", "0.", '0', "1e5\n"},
    {"exponent-digits", "1e-", '9', "\n"},
};

std::string folder;

std::string pathOf(const Kind& kind) {
    return folder + "/" + kind.name;
}

bool writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t written = write(fd, p, n);
        if (written <= 0) {
            return false;
        }
        p += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool makeFile(const Kind& kind) {
    const int fd = open(pathOf(kind).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string body(block, kind.body);
    bool ok = fd != -1 && writeAll(fd, kind.head, std::char_traits<char>::length(kind.head));
    for (std::size_t done = 0; ok && done < bodySize; done += block) {
        ok = writeAll(fd, body.data(), body.size());
    }
    ok = ok && writeAll(fd, kind.tail, std::char_traits<char>::length(kind.tail));
    return fd != -1 && close(fd) == 0 && ok;
}

void readLoop(benchmark::State& state, const Kind* kind) {
    std::vector<char> buf(block);
    for (auto _ : state) {
        const int fd = open(pathOf(*kind).c_str(), O_RDONLY);
        std::size_t total = 0;
        for (ssize_t n = 0; (n = read(fd, buf.data(), buf.size())) > 0;) {
            total += static_cast<std::size_t>(n);
        }
        close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(bodySize));
}

void entry(benchmark::State& state, const Kind* kind) {
    for (auto _ : state) {
        const int fd = open(pathOf(*kind).c_str(), O_RDONLY);
        const EntryRead read = readEntry(fd);
        close(fd);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(bodySize));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The usual output, then for each kind the read loop and the entry side by side.
class Summary : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                const std::string& name = r.run_name.function_name;
                const std::string kind = name.substr(name.find('/') + 1);
                (name.starts_with("ReadLoop/") ? loop : scan)[kind].push_back(
                    r.GetAdjustedCPUTime());
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-18s %14s %14s %12s\n", "256 MiB of", "read loop ms", "entry ms",
                    "entry/read");
        for (const auto& [kind, times] : scan) {
            const std::vector<double>& floor = loop[kind];
            std::vector<double> ratios;
            for (std::size_t k = 0; k < std::min(times.size(), floor.size()); ++k) {
                ratios.push_back(times[k] / floor[k]);
            }
            if (!ratios.empty()) {
                std::printf("%-18s %14.1f %14.1f %11.2fx\n", kind.c_str(), median(floor),
                            median(times), median(ratios));
            }
        }
    }

  private:
    std::map<std::string, std::vector<double>> loop;
    std::map<std::string, std::vector<double>> scan;
};

} // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/entry-bench.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("entry_bench: mkdtemp");
        return 1;
    }
    folder = pattern;
    bool made = true;
    for (const Kind& kind : kinds) {
        made = made && makeFile(kind);
        benchmark::RegisterBenchmark(("ReadLoop/" + std::string(kind.name)).c_str(), readLoop,
                                     &kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Entry/" + std::string(kind.name)).c_str(), entry, &kind)
            ->Unit(benchmark::kMillisecond);
    }
    int status = 0;
    if (!made) {
        std::perror("entry_bench: cannot write the entries");
        status = 1;
    } else {
        benchmark::Initialize(&argc, argv);
        Summary summary;
        benchmark::RunSpecifiedBenchmarks(&summary);
        benchmark::Shutdown();
    }
    for (const Kind& kind : kinds) {
        (void)std::remove(pathOf(kind).c_str());
    }
    (void)rmdir(folder.c_str());
    return status;
}
