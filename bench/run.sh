#!/bin/sh
# SPDX-License-Identifier: MIT
# The benchmarks of the build BENCH_BUILD (make bench): Add once for each kind of step (one
# this processor cannot run says so), its medians drawn in BENCH_BUILD/speed-<kind>.svg, and
# entry reading, each with the Google Benchmark options given; then a whole run against a
# minimal C program writing the same bytes, in cpu time over RUNS paired runs and in
# instructions (valgrind).
# Usage: run.sh BENCH_BUILD RUNS [BENCHMARK_OPTION...]
set -eu
build=$1 runs=$2
shift 2
for kind in avx512 avx2 neon words; do
    "$build/bench/digit_string_bench" --steps=$kind --plot="$build/speed-$kind.svg" "$@"
done
"$build/bench/entry_bench" "$@"
# shellcheck disable=SC2046 # a program a word
"$build/bench/whole_run_bench" --runs="$runs" $(cat "$build/bench/whole_run_programs.txt")
# shellcheck disable=SC2046
sh "$(dirname "$0")/count_instructions.sh" $(cat "$build/bench/whole_run_programs.txt")
