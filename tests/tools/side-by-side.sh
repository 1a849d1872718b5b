#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/side-by-side.sh, which runs CI's steps and the bare systems at once: it runs every
# command, as many at once as -j says, shows what each wrote, says of each how long it took
# and whether it failed (in RECORD too, not in that of a side-by-side.sh it runs), fails when
# any failed, waits for all, and leaves nothing in the temporary folder.
# Usage: side-by-side.sh SOURCE_DIR
# shellcheck source=../support/test.sh
. "$(dirname "$0")/../support/test.sh"
run=$1/tools/side-by-side.sh
check() { # FAILING [-j N] COMMAND...: FAILING, the numbers of those that fail, as "1 3"
    failing=" $1 "
    shift
    status=0
    mkdir "$scratch/tmp"
    : > "$scratch/record"
    out=$(TMPDIR=$scratch/tmp RECORD=$scratch/record bash "$run" "$@" 2>&1) || status=$?
    test "$1" != -j || shift 2
    case $failing/$status in
    "  /0" | *[0-9]*/1) ;;
    *) fail "$*: exit status $status: $out" ;;
    esac
    i=0
    for command; do
        i=$((i + 1))
        printf '%s\n' "$out" | grep -qxF -e "=== $command" || fail "$*: no log of $command: $out"
        printf '%s\n' "$out" | grep -qxF -e "said $i" || fail "$*: no 'said $i' in: $out"
        case $failing in
        *" $i "*) verdict="  FAILED (.*)" ;;
        *) verdict= ;;
        esac
        for lines in "$out" "$(cat "$scratch/record")"; do
            printf '%s\n' "$lines" | grep -qx " *[0-9]* s  $command$verdict" ||
                fail "$*: no line that $command took so long${verdict:+ and failed}: $lines"
        done
    done
    # Its own lines alone: a command that runs side-by-side.sh itself records nothing there.
    test "$(wc -l < "$scratch/record")" = "$#" ||
        fail "$*: in RECORD, more than a line a command: $(cat "$scratch/record")"
    test -z "$(ls -A "$scratch/tmp")" ||
        fail "$*: left in the temporary folder: $(ls "$scratch/tmp")"
    rmdir "$scratch/tmp"
}
check "" "echo said 1" "echo said 2"
check 1 "echo said 1; false" "echo said 2"
check 2 "echo said 1" "echo said 2; false"
check "1 2" "echo said 1; exit 3" "echo said 2; exit 4"
check 3 "echo said 1" "echo said 2" "echo said 3; false"
check "" "echo said 1"
check "" "echo said 1; bash $run 'echo inner'" "echo said 2"
# The second ends first: the first is still waited for.
check 1 "sleep 1; echo said 1; exit 5" "echo said 2"
# Two at a time: each waits a while for the other to have begun, which one at a time would not.
meets() { # MINE THEIRS
    echo "touch $scratch/$1; for i in \$(seq 20); do test -e $scratch/$2 && break; sleep 0.1;" \
        "done; test -e $scratch/$2"
}
check "" -j 2 "$(meets a b); echo said 1" "$(meets b a); echo said 2" "echo said 3"
rm "$scratch/a" "$scratch/b"
check 1 -j 1 "$(meets a b) && echo said 1 || { echo said 1; false; }" "$(meets b a); echo said 2"
