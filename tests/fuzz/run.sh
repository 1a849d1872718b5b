#!/bin/sh
# SPDX-License-Identifier: MIT
# Each fuzz target FUZZ_BUILD built (FUZZ_BUILD/fuzz/targets.txt) for SECONDS, from its saved
# inputs in fuzz/corpus/<target>/ and what it found before in FUZZ_BUILD/corpus/<target>/.
# A finding stops the run and is left in fuzz/findings/<target>/.
# Usage: run.sh FUZZ_BUILD SECONDS
set -eu
build=$1 seconds=$2
source=$(cd "$(dirname "$0")/../.." && pwd)
while IFS= read -r target; do
    echo "fuzzing $target for $seconds s"
    findings=$source/fuzz/findings/$target
    mkdir -p "$findings" "$build/corpus/$target"
    "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$build/corpus/$target" "$source/fuzz/corpus/$target" \
        < /dev/null ||
        { echo "fuzz: $target failed; the input is in fuzz/findings/$target/"; exit 1; }
done < "$build/fuzz/targets.txt"
