// SPDX-License-Identifier: MIT
// What one whole run of the program costs, start-up and exit included, against the least any
// program writing the same bytes costs: a minimal C program that gets those bytes as its
// argument and writes them in one call. Both are started alike (the entry in a file on
// standard input, the output to /dev/null), one right after the other, the order swapped from
// pair to pair; the kernel's own account of each process's cpu time (user and system) is what
// is compared. A run lasts a millisecond or so and the machine's speed drifts: what holds is
// the ratio within each pair, and its median over many pairs.
//
// Usage: whole_run_bench [--runs=N] [--entry=TEXT] PROGRAM FLOOR [PROGRAM FLOOR ...]
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int warmUpPairs = 20;

void complain(const char* what, const std::string& program = "") {
    (void)std::fprintf(stderr, "whole_run_bench: %s%s%s\n", program.c_str(),
                       program.empty() ? "" : ": ", what);
}

struct Options {
    int runs = 2000;
    std::string entry = "1";
    std::vector<std::pair<std::string, std::string>> pairs; // program, floor
};

bool parse(int argc, char** argv, Options& o) {
    std::vector<std::string> paths;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg.starts_with("--runs=")) {
            char* end = nullptr;
            const long runs = std::strtol(argv[k] + 7, &end, 10);
            if (*end != '\0' || runs <= 0 || runs > 1'000'000) {
                return false;
            }
            o.runs = static_cast<int>(runs);
        } else if (arg.starts_with("--entry=")) {
            o.entry = argv[k] + 8;
        } else {
            paths.emplace_back(arg);
        }
    }
    for (std::size_t k = 0; k + 1 < paths.size(); k += 2) {
        o.pairs.emplace_back(paths[k], paths[k + 1]);
    }
    return o.runs > 0 && !paths.empty() && paths.size() % 2 == 0;
}

// Runs path with argument (if any), standard input from input and standard output to output;
// returns its cpu time in microseconds, or -1 if it could not be run or did not exit 0.
double run(const std::string& path, const std::string* argument, const std::string& input,
           const std::string& output) {
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) {
        return -1;
    }
    pid_t pid = 0;
    std::vector<char*> args{const_cast<char*>(path.c_str())};
    if (argument != nullptr) {
        args.push_back(const_cast<char*>(argument->c_str()));
    }
    args.push_back(nullptr);
    const bool spawned =
        posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0) == 0 &&
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600) == 0 &&
        posix_spawn(&pid, path.c_str(), &files, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    if (!spawned) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) == -1) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    const auto micros = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

bool readFile(const std::string& path, std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// The program's output, which the floor is then given to write: the floor must write the
// same bytes, or the comparison is void.
bool sameBytes(const std::string& program, const std::string& floor, const std::string& folder,
               std::string& bytes) {
    const std::string entry = folder + "/entry";
    const std::string out = folder + "/out";
    bytes.clear();
    if (run(program, nullptr, entry, out) < 0 || !readFile(out, bytes)) {
        complain("did not run, or did not exit 0", program);
        return false;
    }
    std::string floorBytes;
    if (run(floor, &bytes, entry, out) < 0 || !readFile(out, floorBytes) || floorBytes != bytes) {
        complain("did not write the same bytes as the program", floor);
        return false;
    }
    return true;
}

bool measure(const std::string& program, const std::string& floor, const Options& o,
             const std::string& folder) {
    std::string bytes;
    if (!sameBytes(program, floor, folder, bytes)) {
        return false;
    }
    const std::string entry = folder + "/entry";
    std::vector<double> own;
    std::vector<double> least;
    std::vector<double> ratios;
    for (int k = -warmUpPairs; k < o.runs; ++k) {
        double a = 0;
        double b = 0;
        if (k % 2 == 0) {
            a = run(program, nullptr, entry, "/dev/null");
            b = run(floor, &bytes, entry, "/dev/null");
        } else {
            b = run(floor, &bytes, entry, "/dev/null");
            a = run(program, nullptr, entry, "/dev/null");
        }
        if (a < 0 || b < 0) {
            complain("a run of it or of its floor failed", program);
            return false;
        }
        if (k >= 0 && b > 0) {
            own.push_back(a);
            least.push_back(b);
            ratios.push_back(a / b);
        }
    }
    if (ratios.empty()) {
        complain("no run of the floor took measurable time", floor);
        return false;
    }
    const std::string name = program.substr(program.rfind('/') + 1);
    std::printf("%-20s %10.0f %10.0f %9.3fx   %.3f-%.3f\n", name.c_str(), quantile(own, 0.5),
                quantile(least, 0.5), quantile(ratios, 0.5), quantile(ratios, 0.25),
                quantile(ratios, 0.75));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        complain("usage: whole_run_bench [--runs=N] [--entry=TEXT] PROGRAM FLOOR "
                 "[PROGRAM FLOOR ...]");
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/whole-run-bench.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("whole_run_bench: mkdtemp");
        return 1;
    }
    bool ok = writeFile(folder + "/entry", o.entry + "\n");
    std::printf("\nWhole run, entry \"%s\" on standard input, output to /dev/null: %d paired runs "
                "after %d more,\ncpu time (user + system) of each process in microseconds; "
                "the floor is a minimal C program writing the same bytes.\n\n",
                o.entry.c_str(), o.runs, warmUpPairs);
    std::printf("%-20s %10s %10s %10s   %s\n", "program", "median", "floor", "ratio",
                "middle half of the ratios");
    for (const auto& [program, floor] : o.pairs) {
        ok = ok && measure(program, floor, o, folder);
    }
    (void)std::remove((folder + "/entry").c_str());
    (void)std::remove((folder + "/out").c_str());
    (void)rmdir(folder.c_str());
    return ok ? 0 : 1;
}
