#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs commands side by side, as many at once as -j says (all without it), each with its output
# in a log of its own, shown whole once it has ended; then a line for each, how long it took and
# whether it failed (added to the file RECORD names, too), and fails if any did.
# Usage: side-by-side.sh [-j N] COMMAND... (each a command line for bash -c)
set -uo pipefail
limit=$#
if [ "${1:-}" = -j ]; then
    limit=$2
    shift 2
fi
# The record is this run's: a command that runs this script again keeps its lines to itself.
record=${RECORD:-/dev/null}
unset RECORD
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A which=() began=()
declare -a lines=()
next=1 running=0 failed=0
while ((next <= $# || running > 0)); do
    while ((next <= $# && running < limit)); do
        bash -c "${!next}" > "$logs/$next" 2>&1 &
        which[$!]=$next began[$!]=$SECONDS
        next=$((next + 1)) running=$((running + 1))
    done
    wait -n -p ended
    status=$?
    running=$((running - 1))
    i=${which[$ended]}
    printf '\n=== %s\n' "${!i}"
    cat "$logs/$i"
    verdict=
    ((status == 0)) || { verdict="  FAILED ($status)" && failed=$((failed + 1)); }
    lines+=("$(printf '%6d s  %s%s' $((SECONDS - began[$ended])) "${!i}" "$verdict")")
done
printf '\n'
printf '%s\n' "${lines[@]}" | tee -a "$record"
((failed == 0))
