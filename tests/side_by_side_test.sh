#!/bin/sh
# SPDX-License-Identifier: MIT
# .ci/side-by-side, which runs CI's two suites at once: it fails when either fails, says which,
# and shows what both wrote.
# Usage: side_by_side_test.sh SOURCE_DIR
set -eu
run=$1/.ci/side-by-side
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}
check() { # FIRST SECOND STATUS SAID
    status=0
    out=$(bash "$run" "echo one; $1" "echo two; $2" 2>&1) || status=$?
    test "$status" = "$3" || fail "$1 beside $2: exit status $status, not $3: $out"
    for line in "=== echo one; $1" one "=== echo two; $2" two ${4:+"$4"}; do
        printf '%s\n' "$out" | grep -qxF -- "$line" || fail "$1 beside $2: no line '$line' in: $out"
    done
}
check true true 0
check false true 1 "failed: echo one; false"
check true false 1 "failed: echo two; false"
check 'exit 3' 'exit 4' 1 "failed: both"
# The second ends first: the first is still waited for.
check 'sleep 1; exit 5' true 1 "failed: echo one; sleep 1; exit 5"
