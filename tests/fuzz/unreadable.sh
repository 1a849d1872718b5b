#!/bin/sh
# SPDX-License-Identifier: MIT
# A replay of a fuzz target's saved inputs fails, with status 1 and a line naming it, on an
# input it cannot read: here the corpus folder itself, whose entries are folders.
# Usage: unreadable.sh REPLAY CORPUS [EMULATOR...]
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
replay=$1 corpus=$2
shift 2
status=0
"$@" "$replay" "$corpus" > "$scratch/said" 2>&1 || status=$?
test "$status" = 1 || fail "replaying $corpus: exit status $status, not 1: $(cat "$scratch/said")"
grep -q "^cannot read $corpus/add: " "$scratch/said" ||
    fail "replaying $corpus said: $(cat "$scratch/said")"
