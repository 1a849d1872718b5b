#!/bin/sh
# SPDX-License-Identifier: MIT
# Holds the tests of a build for another platform (OTHER) to those of this machine's build
# (REFERENCE), group by group (a test label): every test of a group is there too, unless OTHER
# says in its not-here.txt that it leaves the group out, and why. Says in one line what it
# leaves out.
# Usage: same-tests.sh REFERENCE OTHER
set -eu
reference=$1 other=$2
fail() {
    printf 'same-tests: %s\n' "$*" >&2
    exit 1
}
labels() { # BUILD
    ctest --test-dir "$1" --print-labels | sed -n 's/^  //p'
}
testsOf() { # BUILD LABEL
    ctest --test-dir "$1" -N -L "^$2\$" | sed -n 's/^ *Test *#[0-9]*: //p' | LC_ALL=C sort
}
# The reason not-here.txt gives for a test of a group being left out, if it gives one.
whyLeftOut() { # GROUP TEST
    while IFS= read -r line; do
        key=${line%%: *}
        case $key in
        "$1") ;;
        "$1 "*) printf '%s\n' "$2" | grep -qE -- "${key#* }" || continue ;;
        *) continue ;;
        esac
        printf '%s\n' "${line#*: }"
        return
    done < "$other/not-here.txt"
}
test -f "$other/not-here.txt" || fail "$other has no not-here.txt: configure it first"
groups=$(labels "$reference")
test -n "$groups" || fail "$reference has no tests"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/clockdrift-lists.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
: > "$scratch/reasons"
for group in $groups; do
    testsOf "$reference" "$group" > "$scratch/reference"
    testsOf "$other" "$group" > "$scratch/other"
    LC_ALL=C comm -23 "$scratch/reference" "$scratch/other" | while IFS= read -r name; do
        why=$(whyLeftOut "$group" "$name")
        test -n "$why" || fail "$other lacks $name (of $group) and does not say why"
        printf '%s\t%s\n' "$why" "$group"
    done >> "$scratch/reasons"
done
# One line: each reason, then the groups it leaves out and how many tests.
awk -F '\t' -v other="$other" '
    !($1 in count) { order[++reasons] = $1 }
    !(($1, $2) in seen) { seen[$1, $2]; groups[$1] = groups[$1] (groups[$1] ? ", " : "") $2 }
    { count[$1]++ }
    END {
        line = other " leaves out:"
        for (i = 1; i <= reasons; i++)
            line = line (i > 1 ? ";" : "") " " groups[order[i]] " (" count[order[i]] \
                " tests: " order[i] ")"
        print line (reasons ? "" : " nothing")
    }' "$scratch/reasons"
