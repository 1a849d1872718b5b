#!/bin/sh
# SPDX-License-Identifier: MIT
# A replay of a fuzz target's saved inputs fails, with status 1 and a line naming it, on an
# input it cannot read, even among inputs it can: here a folder between two files.
# Usage: unreadable.sh REPLAY [EMULATOR...]
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
replay=$1
shift
mkdir -p "$scratch/corpus/b"
printf 1 > "$scratch/corpus/a"
printf 2 > "$scratch/corpus/c"
status=0
"$@" "$replay" "$scratch/corpus" > "$scratch/said" 2>&1 || status=$?
test "$status" = 1 || fail "replaying a corpus with a folder in it: exit status $status, not 1:" \
    "$(cat "$scratch/said")"
grep -q "^cannot read $scratch/corpus/b: " "$scratch/said" ||
    fail "replaying a corpus with a folder in it said: $(cat "$scratch/said")"
