#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/side-by-side, which runs CI's suites and the bare systems at once: it fails when any
# fails, says which, shows what each wrote, waits for all, and leaves nothing in the temporary
# folder.
# Usage: side_by_side_test.sh SOURCE_DIR
set -eu
run=$1/tools/side-by-side
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-side.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
check() { # STATUS SAID COMMAND...
    status=0 expected=$1 said=$2
    shift 2
    mkdir "$scratch/tmp"
    out=$(TMPDIR=$scratch/tmp bash "$run" "$@" 2>&1) || status=$?
    test "$status" = "$expected" || fail "$*: exit status $status, not $expected: $out"
    i=0
    for command; do
        i=$((i + 1))
        for line in "=== $command" "said $i"; do
            printf '%s\n' "$out" | grep -qxF -- "$line" || fail "$*: no line '$line' in: $out"
        done
    done
    test -z "$said" || printf '%s\n' "$out" | grep -qxF -- "$said" || fail "$*: no '$said' in: $out"
    test -z "$(ls -A "$scratch/tmp")" ||
        fail "$*: left in the temporary folder: $(ls "$scratch/tmp")"
    rmdir "$scratch/tmp"
}
check 0 "" "echo said 1" "echo said 2"
check 1 "failed: echo said 1; false" "echo said 1; false" "echo said 2"
check 1 "failed: echo said 2; false" "echo said 1" "echo said 2; false"
check 1 "failed: echo said 2; exit 4" "echo said 1; exit 3" "echo said 2; exit 4"
check 1 "failed: echo said 3; false" "echo said 1" "echo said 2" "echo said 3; false"
check 0 "" "echo said 1"
# The second ends first: the first is still waited for.
check 1 "failed: sleep 1; echo said 1; exit 5" "sleep 1; echo said 1; exit 5" "echo said 2"
